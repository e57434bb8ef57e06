BUILD_DIR ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt:
	@cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: deps $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/dorv-web $(URL)

test: build
	@BUILD_DIR=$(BUILD_DIR) scripts/run-tests

bench: deps
	@cmake -S . -B $(BUILD_DIR)-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DDORV_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR)-bench --target dorv_bench
	$(BUILD_DIR)-bench/bench/dorv_bench

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench
