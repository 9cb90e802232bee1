# Two entry points: `make test` and `make run`. Both install missing Debian
# packages first, then configure and build into build/.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_ARGS ?=

.PHONY: all deps configure build test run bench format clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

run: build
	./scripts/run-app.sh $(BUILD_DIR)

bench: build
	./bench/run-all.sh $(BUILD_DIR)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | grep -v '/generated/' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
