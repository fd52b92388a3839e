# Set-up and everyday commands. Each installs what is missing first.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 20

.PHONY: all deps build run test test-main test-sanitize bench screenshots report-screenshots package clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDATALOGGER_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-with-simulator $(BUILD)

test: deps test-main test-sanitize

test-main: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, built with
# clang, plus the fuzz targets for a bounded time.
test-sanitize: deps
	@CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DDATALOGGER_SANITIZE=ON -DDATALOGGER_FUZZ=ON -DDATALOGGER_WERROR=ON -DDATALOGGER_BENCH=OFF \
	  -DDATALOGGER_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The Debian package, built with CPack into $(BUILD)/.
package: build
	@cd $(BUILD) && cpack -G DEB

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && { echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b"; }; done; true

# Screenshots of the window against the simulated logger, into build/screenshots.
screenshots: build
	@QT_QPA_PLATFORM=offscreen $(BUILD)/bin/gui-screenshots $(BUILD)/screenshots
	@QT_QPA_PLATFORM=offscreen $(BUILD)/bin/gui-screenshots $(BUILD)/screenshots 1280x720 1280x720-
	@QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.5 $(BUILD)/bin/gui-screenshots $(BUILD)/screenshots 1280x720 scale1.5-

# The first pages of two reports of the simulated logger's downloads (22 days, and
# one day of a model without humidity), as PNG in build/report-screenshots.
report-screenshots: build
	@scripts/report-screenshots $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
