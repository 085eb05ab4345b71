# The hardening Debian builds its packages with (dpkg-buildflags' "hardening=+all" on amd64),
# for every program we build: position-independent executables, the stack protector, read-only
# relocations bound at start (full RELRO, BIND_NOW), and, where the compiler optimises, the
# checked variants of the C library's string and memory functions (_FORTIFY_SOURCE needs -O).
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
