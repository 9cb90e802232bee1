# Two entry points: `make test` and `make run`. Both install missing Debian
# packages first, then configure and build into build/.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_ARGS ?=
# Extra configure options, e.g. CMAKE_ARGS=-DMOXAL_WERROR=ON (as CI builds).
CMAKE_ARGS ?=
# A compiler cache, when the machine has one, makes rebuilds of unchanged
# sources cheap; the build does not need it.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))
# The sanitizer build (address + undefined behaviour) of the core, the
# command-line tool and the unit tests. Built with clang, so that every test
# run also shows the code builds with clang as well as with gcc.
ASAN_BUILD_DIR ?= build-asan
ASAN_CC ?= clang-14
ASAN_CXX ?= clang++-14
FUZZ_SECONDS ?= 30

.PHONY: all deps configure build test test-asan run bench fuzz format format-check tidy clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(LAUNCHER) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Every suite of build/, then the unit tests again under the sanitizers.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)
	$(MAKE) --no-print-directory test-asan

test-asan: deps
	cmake -S . -B $(ASAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
		-DCMAKE_C_COMPILER=$(ASAN_CC) -DCMAKE_CXX_COMPILER=$(ASAN_CXX) \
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

# clang-format every C++ source (generated files left out); format-check
# changes nothing and fails when a file would change.
format: deps
	./scripts/format.sh

format-check: deps
	./scripts/format.sh --check

# clang-tidy with the checks of .clang-tidy over every source of the build.
tidy: configure
	./scripts/install-deps.sh clang-tidy
	./scripts/tidy.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_BUILD_DIR) build-fuzz
