# Front door: `make run` and `make test` do every set-up step on a fresh Debian 12 machine.
JOBS        ?= $(shell nproc)
BUILD       ?= build
TEST_BUILD  ?= build-asan
REL_BUILD   ?= build-rel
BENCH_BUILD ?= build-bench
CMAKE_GEN    = -G Ninja -Wno-dev
# Compiler-cache hits do not depend on where the tree was cloned.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps build run test test-stress test-build test-build-release bench fuzz install clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELTRA_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "make run: no display (set DISPLAY, or run under xvfb-run); the build is in $(BUILD)/bin/peltra"; exit 1; fi
	@$(BUILD)/bin/peltra

test: test-build
	@cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The suite as a slow machine runs it, before a change lands: every core busy, each case three times in a row,
# each suite three times over in one process with its tests shuffled; in the sanitizer build, then in a release
# build, whose speed and allocator show what the sanitizers hide.
test-stress: test-build test-build-release
	@JOBS=$(JOBS) scripts/test-under-load $(TEST_BUILD) $(REL_BUILD)

test-build: deps
	@cmake -S . -B $(TEST_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DPELTRA_SANITIZE=ON -DPELTRA_WERROR=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)

test-build-release: deps
	@cmake -S . -B $(REL_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPELTRA_WERROR=ON >/dev/null
	@cmake --build $(REL_BUILD) -j $(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPELTRA_TESTS=OFF -DPELTRA_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bin/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b; done

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELTRA_SANITIZE=ON \
	  -DPELTRA_FUZZ=ON -DPELTRA_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_run

install: build
	@cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(REL_BUILD) $(BENCH_BUILD) build-fuzz
