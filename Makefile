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
ifneq ($(CCACHE),)
CMAKE_ARGS += -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
endif

.PHONY: all deps configure build test run bench format format-check tidy clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

run: build
	./scripts/run-app.sh $(BUILD_DIR)

bench: build
	./bench/run-all.sh $(BUILD_DIR)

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
	rm -rf $(BUILD_DIR)
