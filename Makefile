# Convenience targets around CMake. `make run` and `make check` are the README's commands.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run check bench install clean

deps:
	./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/velnori

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bin/bench_db_scope --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
	$(BUILD)/bin/bench_contacts
	$(BUILD)/bin/bench_contacts --peak-memory

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD)
