# Thin wrapper over CMake so that the two everyday commands are short.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: build run test sanitize bench clean

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

# A normal quit ends the program with status 1, which is no failure here.
run: build
	@./$(BUILD_DIR)/meridun; status=$$?; [ $$status -eq 1 ] || exit $$status

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DMERIDUN_SANITIZE=ON -DMERIDUN_WERROR=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/meridun_engine_bench
	./$(BUILD_DIR)/bench/meridun_render_bench
	./$(BUILD_DIR)/bench/meridun_picture_bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
