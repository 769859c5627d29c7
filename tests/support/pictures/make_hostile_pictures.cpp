// Writes each kind of hostile picture that the bench serves, at the size that a careless export
// has.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "support/pictures/hostile_pictures.h"

int main(int argc, char** argv) {
  using namespace support::pictures;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-hostile-pictures FOLDER\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  const Look huge{8192, 8192};
  const std::map<std::string, std::function<std::string()>> kinds{
      {"progressive.jpg", [&] { return ProgressiveJpeg(huge); }},
      {"many-scans.jpg",
       [] {
         return JpegOfManyScans({1536, 1024});
       }},
      {"fill-bytes.jpg",
       [] {
         return JpegWithFillBytes({64, 64}, 12000);
       }},
      {"lossless.webp", [&] { return LosslessWebp(huge); }},
      {"lossy-alpha.webp", [&] { return LossyWebpWithAlpha(huge); }},
      {"past-rows.png",
       [] {
         return PngWithDataPastItsRows({16, 16}, std::size_t{8} << 30, false);
       }},
      {"interlaced.png",
       [] {
         return InterlacedPng({4096, 4096});
       }},
      {"cmyk.jpg",
       [] {
         return CmykJpeg({2048, 2048});
       }},
      {"photo.jpg",
       [] {
         return Jpeg({2300, 2300, true});
       }},
      // Honest pictures that a parent's phone or a designer's export makes.
      {"phone.jpg",
       [] {
         return PhoneJpeg({4032, 3024});
       }},
      {"progressive-444.jpg",
       [] {
         return ProgressiveJpeg({2048, 1536});
       }},
      {"arithmetic.jpg",
       [] {
         return ArithmeticJpeg({2048, 1536});
       }},
      {"turned.jpg",
       [] {
         return TurnedJpeg({3024, 4032}, 6);
       }},
      {"soft-alpha.webp",
       [] {
         return LossyWebpWithFilteredAlpha({4096, 3072});
       }},
      {"soft-alpha-plain.png",
       [] {
         return PngOfSoftAlpha({4096, 3072});
       }},
      // Honest in every part, and slow: each of its scans is a pass over 40 MB of coefficients.
      {"slow-photo.jpg",
       [] {
         return GreyJpegOfSlowScans({5120, 4096});
       }},
      {"screenshot.webp",
       [] {
         return LosslessWebp({2732, 2048});
       }},
      // Hostile ones that no estimate of a format's insides would price.
      {"many-groups.webp", [] { return LosslessWebpOfManyGroups(1024, 1 << 16); }},
      {"swollen-bulk.png",
       [] {
         return PngWithSwollenBulk({512, 512}, std::size_t{1} << 30);
       }},
  };
  for (const auto& [name, make] : kinds) {
    const std::string bytes = make();
    const std::string path = std::string(argv[1]) + "/" + name;
    if (!(std::ofstream(path, std::ios::binary) << bytes)) {
      std::fprintf(stderr, "make-hostile-pictures: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%-18s %9zu bytes\n", name.c_str(), bytes.size());
  }
}
