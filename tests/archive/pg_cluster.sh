#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the archive tests.
#   pg_cluster.sh start STATE   makes a cluster in a new temporary folder, starts it
#                               on 127.0.0.1 at a free port and writes its URL to
#                               STATE.url (the folder to STATE.dir)
#   pg_cluster.sh restart STATE stops it (ending its connections) and starts it again
#   pg_cluster.sh stop STATE    stops it and removes its folder
# Each build folder passes its own STATE, so that two builds testing at once have
# clusters of their own. initdb refuses to run as root: as root the cluster runs as
# the postgres user the package made (else nobody). The tests' cluster skips
# syncing to the disk; with DL_PG_DURABLE=1 (the benchmarks) it keeps the server's
# default durability.
set -euo pipefail
action="${1:?start or stop}"
state="${2:?state file prefix}"

bin_dir() {
  local d
  d="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
  if [[ -z "$d" || ! -x "$d/initdb" ]]; then
    echo "pg_cluster: no PostgreSQL server found under /usr/lib/postgresql (install the postgresql package)" >&2
    exit 1
  fi
  echo "$d"
}

as_owner=()
owner=""
if [[ "$(id -u)" -eq 0 ]]; then
  owner=postgres
  id -u postgres >/dev/null 2>&1 || owner=nobody
  as_owner=(runuser -u "$owner" --)
fi

stop_cluster() {
  [[ -f "$state.dir" ]] || return 0
  local dir
  dir="$(cat "$state.dir")"
  if [[ -d "$dir/data" ]]; then
    "${as_owner[@]}" "$(bin_dir)/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  rm -f "$state.dir" "$state.url"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

case "$action" in
  start)
    stop_cluster  # a cluster left behind by a run that was cut short
    bin="$(bin_dir)"
    dir="$(mktemp -d "${TMPDIR:-/tmp}/dl-archive-pg.XXXXXX")"
    echo "$dir" >"$state.dir"
    [[ -n "$owner" ]] && chown "$owner" "$dir"
    chmod 700 "$dir"
    if ! "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U dl_test --auth=trust -E UTF8 --no-sync \
      >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      exit 1
    fi
    durability="-c fsync=off -c full_page_writes=off"
    [[ "${DL_PG_DURABLE:-}" == 1 ]] && durability=""
    for attempt in 1 2 3; do
      port="$(free_port)"
      if "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir $durability" start \
        >/dev/null 2>&1; then
        echo "postgresql://dl_test@127.0.0.1:$port/postgres" >"$state.url"
        echo "pg_cluster: started on 127.0.0.1:$port in $dir"
        exit 0
      fi
    done
    cat "$dir/server.log" >&2 || true
    exit 1
    ;;
  restart)
    dir="$(cat "$state.dir")"
    "${as_owner[@]}" "$(bin_dir)/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 30 restart >/dev/null
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "pg_cluster: unknown action $action" >&2
    exit 2
    ;;
esac
