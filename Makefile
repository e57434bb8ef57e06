BUILD_DIR ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CONFIGURE_FLAGS :=

# make test SANITIZE=1: the address and undefined-behaviour sanitizers, in a build folder of their own.
ifeq ($(SANITIZE),1)
BUILD_DIR := build-asan
CONFIGURE_FLAGS += -DDORV_SANITIZE=ON
endif

# make fuzz: every fuzz program for FUZZ_TIME seconds (clang, its own build folder).
FUZZ_DIR ?= build-fuzz
FUZZ_TIME ?= 60

.PHONY: all deps build run test bench fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/CMakeCache.txt:
	@cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CONFIGURE_FLAGS) >/dev/null

build: deps $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/dorv-web $(URL)

test: build
	@BUILD_DIR=$(BUILD_DIR) scripts/run-tests

bench:
	@scripts/install-deps bench
	@cmake -S . -B $(BUILD_DIR)-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DDORV_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR)-bench --target dorv_bench dorv-web dorv_bare_web_window dorv_screen_watch dorv_bench_pam dorv_stall_probe
	$(BUILD_DIR)-bench/bench/dorv_bench
	bench/on_screen --build $(BUILD_DIR)-bench --new-tab-after-start 0.2,0.4,0.6 $(if $(BENCH_BEFORE),--startup-also $(BENCH_BEFORE))
	bench/large_profile --build $(BUILD_DIR)-bench
	bench/at_rest --build $(BUILD_DIR)-bench $(if $(BENCH_BEFORE),--also $(BENCH_BEFORE))
	bench/find_on_screen --build $(BUILD_DIR)-bench $(if $(BENCH_BEFORE),--also $(BENCH_BEFORE))
	@if [ -n "$$DISPLAY" ]; then bench/one_tab_memory $(BUILD_DIR)-bench; else echo "one tab's memory: needs a display"; fi

fuzz:
	@scripts/install-deps fuzz
	@[ -f $(FUZZ_DIR)/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORV_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_DIR)
	@FUZZ_TIME=$(FUZZ_TIME) scripts/run-fuzz $(FUZZ_DIR)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(FUZZ_DIR)
