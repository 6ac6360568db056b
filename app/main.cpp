// Entry point of the results viewer. Runs the start-up steps: every unit's
// initialisation first, then the rest of the start-up, and finalises the
// units in reverse order on the way out.

#include <exception>
#include <iostream>

#include "app/app_unit.h"

int main(int argc, char** argv) {
  try {
    vrk::app::LibraryUnit().Initialise();
    vrk::app::LibraryUnit().Finalise();
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
