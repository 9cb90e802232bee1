# Two entry points: `make test` and `make run`. Both install missing Debian
# packages first, then configure and build into build/.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_ARGS ?=
# The sanitizer build (address + undefined behaviour) of the core, the
# command-line tool and the unit tests; `make test` runs it after the main one.
ASAN_BUILD_DIR ?= build-asan
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
FUZZ_SECONDS ?= 30

.PHONY: all deps configure build test test-main test-asan run bench fuzz format clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: test-main test-asan

test-main: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
		-DMOXAL_SANITIZE=address,undefined -DMOXAL_BUILD_DESKTOP=OFF -DMOXAL_BUILD_BENCH=OFF \
		$(LAUNCHER)
	cmake --build $(ASAN_BUILD_DIR) -j $(JOBS)
	cd $(ASAN_BUILD_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -L unit $(CTEST_ARGS)

run: build
	./scripts/run-app.sh $(BUILD_DIR)

bench: build
	./bench/run-all.sh $(BUILD_DIR)

# libFuzzer targets (clang): each runs FUZZ_SECONDS from the tests' seeds.
fuzz:
	./scripts/install-fuzz-deps.sh
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/fuzz.sh

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | grep -v '/generated/' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) build-fuzz
