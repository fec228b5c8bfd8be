# Convenience targets around CMake. `make run` and `make check` are the README's commands.
BUILD ?= build
JOBS ?= $(shell nproc)

SANITIZE_BUILD ?= build-sanitize
# A sanitizer report ends the test that made it, so the test and the run fail (the build also
# says -fno-sanitize-recover=all); leaks of the libraries' own caches are not memory faults of
# the program.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build run check check-sanitize bench install clean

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

# The whole suite again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
check-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELNORI_SANITIZE=ON -DVELNORI_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Every benchmark, one after the other (bench/README.md has their figures). The large test
# databases are kept in the temporary folder between runs.
bench: build
	$(BUILD)/bin/bench_db_scope --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
	$(BUILD)/bin/bench_contacts
	$(BUILD)/bin/bench_birthdays
	$(BUILD)/bin/bench_itinerary --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
	$(BUILD)/bin/bench_laws --benchmark_counters_tabular=true
	$(BUILD)/bin/bench_pop3_keptlist 5
	$(BUILD)/bin/bench_pop3 5
	$(BUILD)/bin/bench_smtp 9
	$(BUILD)/bin/bench_startup

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
