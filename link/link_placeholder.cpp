namespace dl {}
