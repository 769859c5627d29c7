/*
 * Turns each content file into a job, bakes what the cache lacks and publishes the results as an
 * app folder, a bundle and a shelf. Bake first lists the files and swaps drawings for their
 * variants, then plans a source, a bake function and a key for each job; the key names the job's
 * folder in the cache, which links planning, baking and collecting. Place sheets come after
 * planning because their keys build on the drawings' keys. A failure in one job is kept in its
 * error field and later steps pass that job over, so the others go on.
 */
#include "bake/baker.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "bake/drawing.h"
#include "bake/place_sheet.h"
#include "bake/sheet.h"
#include "bake/shelf.h"
#include "bake/sound.h"
#include "bake/tree.h"
#include "bake/variants.h"

namespace bake {
namespace {

constexpr char kProduct[] = "lumo-pip";
constexpr char kShippedFolder[] = "app";
constexpr char kShelfFolder[] = "shelf";

/// What becomes of one file of the content.
struct Job {
  fs::path name;    ///< From the content folder.
  fs::path source;  ///< The file itself, or the one that it links to.
  /// Fills a folder with files named by their extensions. Null for a source that is only copied.
  std::function<void(const fs::path& source, const fs::path& folder)> bake;
  std::string key;  ///< Stands for everything that the result depends on.
  std::string error;
};

bool IsSound(const fs::path& file) {
  return file.extension() == ".abc" || file.extension() == ".sox";
}

bool IsCopied(const fs::path& file) {
  return file.extension() == ".yaml" || file.extension() == ".json" || file.extension() == ".txt";
}

bool IsOfShelf(const Job& job) { return *job.name.begin() == kShelfFolder; }

std::vector<Job> FindJobs(const fs::path& content) {
  std::vector<Job> jobs;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(content)) {
    const fs::path name = entry.path().lexically_relative(content);
    const std::string file = name.filename();
    const bool is_note = file.starts_with('.') || file.ends_with('~') || file.ends_with(".md");
    if (!entry.is_regular_file() || is_note) continue;
    jobs.push_back({name, entry.path(), nullptr, "", ""});
  }
  // Directory order is unspecified; sorting settles which of two sources that clash on a result
  // gets it and which is reported.
  std::ranges::sort(jobs, {}, &Job::name);
  return jobs;
}

fs::path FollowLink(const fs::path& link, const fs::path& content) {
  const std::vector<std::string> words = SplitWords(ReadFile(link));
  // A link cannot lead to another link, since the name must end as a tune or recipe does. The path
  // counts from the content folder, not from the link's own.
  if (words.size() != 1 || !IsSound(words[0]) || !fs::is_regular_file(content / words[0])) {
    throw SourceError(link, 1, "must name one tune or recipe, as in \"app/sounds/click.abc\"");
  }
  return content / words[0];
}

void Plan(Job& job, const fs::path& content) {
  if (job.source.extension() == ".link") job.source = FollowLink(job.source, content);
  if (job.source.extension() == ".svg") {
    // The key takes in the digest of each file that the drawing lists as a source, so a change in
    // one of them leads to a new cache entry.
    std::string inputs = BAKE_DRAWING_CODE + job.source.filename().string();
    const Drawing drawing(job.source);
    for (const fs::path& file : drawing.sources())
      inputs += file.filename().string() + Digest(ReadFile(file));
    job.bake = IsOfShelf(job) ? BakePictures : BakeSheet;
    if (IsOfShelf(job)) inputs += BAKE_SHELF_CODE;
    job.key = Digest(inputs);
  } else if (IsSound(job.source)) {
    job.bake = BakeSound;
    // The extension keeps apart two files with the same bytes but of different kinds. The source
    // is the link's target by now, so several links to one tune share an entry.
    job.key = Digest(BAKE_SOUND_CODE + job.source.extension().string() + ReadFile(job.source));
  } else if (IsCopied(job.source) || (IsOfShelf(job) && job.source.extension() == ".png")) {
    job.key = Digest(ReadFile(job.source));
  } else {
    throw SourceError(job.source, 0, "is no kind of file that the baker knows");
  }
}

/// An entry appears by one rename, so it is whole or absent. Of two bakers, the slower one finds
/// the same result already there.
void BakeIntoCache(const Job& job, const fs::path& cache) {
  const ScratchFolder scratch(cache);
  job.bake(job.source, scratch.path());
  std::error_code error;
  fs::rename(scratch.path(), cache / job.key, error);
  // The rename fails when a filled entry is there already, so its error matters only if the entry
  // is still absent.
  if (!fs::exists(cache / job.key)) throw std::system_error(error, "cannot fill the cache");
}

/// Runs a step of a job and keeps its failure as the job's error.
void Attempt(Job& job, const std::function<void()>& step) {
  try {
    step();
  } catch (const SourceError& error) {
    job.error = error.what();
  } catch (const std::exception& error) {
    job.error = SourceError(job.source, 0, error.what()).what();
  }
}

/// Puts the variants of a drawing that has a table in its place. Their sources go into `folder`.
std::vector<Job> WithVariants(std::vector<Job> found, const fs::path& folder) {
  std::vector<Job> jobs;
  for (Job& job : found) {
    std::vector<Variant> variants;
    Attempt(job, [&] { variants = VariantsOf(job.source); });
    for (const Variant& variant : variants) {
      const fs::path name = job.name.parent_path() / variant.folder / job.name.filename();
      WriteFile(folder / name, variant.drawing);
      jobs.push_back({name, folder / name, nullptr, "", ""});
    }
    // A drawing without variants stays as it is. So does one whose table failed: the vector is
    // empty then, and the job goes on with its error.
    if (variants.empty()) jobs.push_back(std::move(job));
  }
  return jobs;
}

/// Adds a job for each sheet that a scene asks for of a skeleton's drawing, once the drawings' jobs
/// are planned.
void AddPlaceSheets(std::vector<Job>& jobs, const fs::path& content) {
  for (const PlaceSheet& place : FindPlaceSheets(content)) {
    // Looked up anew each time: the push_back below may move the jobs, after which this iterator
    // is no longer valid.
    const auto drawing = std::ranges::find(jobs, place.drawing, &Job::name);
    if (drawing == jobs.end() || drawing->source.extension() != ".svg") {
      throw SourceError(place.scene, place.line,
                        "there is no drawing " + place.drawing.string() + " to cut " +
                            place.name.string() + " from");
    }
    // A drawing that cannot be baked is reported by its own job.
    if (!drawing->error.empty()) continue;
    SheetPart part{place.name.filename().string(),
                   GroupsShown(place, Drawing(drawing->source).groups()), place.scale};
    // Stem, scale and groups enter the key, so parts of one drawing that differ in any of them get
    // entries of their own.
    std::string key = drawing->key + " " + part.stem + " " + std::to_string(part.scale);
    for (const std::string& id : part.groups) key += " " + id;
    const fs::path source = drawing->source;
    // The added ".svg" gives Collect an extension to replace; without it, a dot in the sheet's
    // name would cost it its last part.
    jobs.push_back(
        {place.name.string() + ".svg", source,
         [part](const fs::path& svg, const fs::path& folder) { BakeSheetPart(svg, part, folder); },
         Digest(key), ""});
  }
}

void BakeAll(const std::vector<Job*>& stale, const Options& options) {
  std::atomic<size_t> next = 0;
  std::mutex progress;
  size_t done = 0;
  const auto work = [&] {
    // The shared counter hands each index to one thread, so a job needs no lock. With 3 jobs, a
    // thread that draws 3 or more stops.
    for (size_t index = next++; index < stale.size(); index = next++) {
      Job& job = *stale[index];
      Attempt(job, [&] {
        // Asked again because two jobs can share a key, and another baker may have filled the
        // entry meanwhile.
        if (!fs::exists(options.cache / job.key)) BakeIntoCache(job, options.cache);
      });
      const std::lock_guard lock(progress);
      // Must not throw: it runs outside Attempt, and an exception that leaves a thread ends the
      // program.
      if (options.on_progress) options.on_progress(++done, stale.size(), job.name);
    }
  };
  // Declared after the counter and the lock, hence destroyed before them: its threads are joined
  // while both still exist, and all jobs are done on return.
  std::vector<std::jthread> workers;
  for (unsigned i = 0; i < std::max(1u, options.jobs); ++i) workers.emplace_back(work);
}

/// Adds the job's results to a tree, where its source would be called `name`.
void Collect(const Job& job, const fs::path& name, const fs::path& cache, Tree& tree) {
  const auto add = [&](const fs::path& result, const fs::path& file) {
    if (tree.Add(result, file, job.key)) return;
    throw SourceError(job.name, 0, "another source also becomes " + result.string());
  };
  if (!job.bake) return add(name, job.source);
  for (const fs::path& file : fs::directory_iterator(cache / job.key)) {
    // For "sounds/click.abc", a result file called "ogg" would land at "sounds/click.ogg".
    add(fs::path(name).replace_extension(file.filename()), file);
  }
}

/// The group "icon" of "X.svg" is served as "X-icon.png".
void CollectForShelf(const Job& job, const fs::path& cache,
                     std::map<std::string, fs::path>& files) {
  const auto add = [&](const std::string& result, const fs::path& file) {
    if (files.emplace(result, file).second) return;
    throw SourceError(job.name, 0, "another source also becomes " + result);
  };
  // Folders are dropped here, so files of the same name in two folders of the shelf clash.
  if (!job.bake) return add(job.name.filename(), job.source);
  for (const fs::path& file : fs::directory_iterator(cache / job.key)) {
    add(job.name.stem().string() + "-" + file.filename().string(), file);
  }
}

void PublishBundle(const Tree& bundle, const std::string& name, const Options& options) {
  const fs::path served = options.output / "site" / "content";
  const fs::path zip =
      served / options.application_id / "android" / options.build_number / (name + ".bundle");
  // The name holds a digest of the content, so a bundle already there under it needs no rewriting.
  if (!fs::exists(zip)) bundle.WriteZip(zip);
  // Paths are gathered before the first removal, as it is unspecified what the iterator does when
  // files vanish during its walk. Bundles of other builds and applications go too.
  for (const fs::path& file : std::vector<fs::path>(fs::recursive_directory_iterator(served), {})) {
    if (file.extension() == ".bundle" && file != zip) fs::remove(file);
  }
  bundle.WriteFolder(options.output / "baked");
}

void PublishApp(Tree app, const std::string& bundle_name, const Options& options) {
  const std::map<std::string, std::string> settings{
      {"BundlesController.yaml",
       "scenesAsSeperateBundles: true\nproductName: " + bundle_name + "\n"},
      {"android-runtime-config.json",
       nlohmann::json{{"appVersionCode", options.build_number}}.dump() + "\n"}};
  const ScratchFolder scratch;
  for (const auto& [name, text] : settings) {
    WriteFile(scratch.path() / name, text);
    if (!app.Add(name, scratch.path() / name, Digest(text))) {
      throw SourceError(options.content / kShippedFolder / name, 0, "is the baker's to write");
    }
  }
  app.WriteFolder(options.output / "share" / kProduct);
}

}  // namespace

Report Bake(const Options& options) {
  // Holds the variants' sources, which their jobs read while baking, so it must outlive the jobs'
  // use.
  const ScratchFolder variants;
  std::vector<Job> jobs = WithVariants(FindJobs(options.content), variants.path());
  for (Job& job : jobs) {
    if (job.error.empty()) Attempt(job, [&] { Plan(job, options.content); });
  }
  std::vector<std::string> errors;
  try {
    AddPlaceSheets(jobs, options.content);
  } catch (const SourceError& error) {
    errors.push_back(error.what());
  }
  // Points into jobs, which must not grow or be reordered from here on.
  std::vector<Job*> stale;
  for (Job& job : jobs) {
    if (job.error.empty() && job.bake && !fs::exists(options.cache / job.key))
      stale.push_back(&job);
  }
  BakeAll(stale, options);

  Report report{jobs.size(), stale.size(), "", std::move(errors)};
  Tree app;
  Tree bundle;
  std::map<std::string, fs::path> shelf;
  for (Job& job : jobs) {
    const bool shipped = *job.name.begin() == kShippedFolder;
    // "app/sounds/click.abc" becomes "sounds/click.abc" in the app's tree, while names in the
    // bundle keep their first folder.
    const fs::path name = shipped ? job.name.lexically_relative(kShippedFolder) : job.name;
    if (job.error.empty()) {
      Attempt(job, [&] {
        if (IsOfShelf(job)) return CollectForShelf(job, options.cache, shelf);
        Collect(job, name, options.cache, shipped ? app : bundle);
      });
    }
    if (!job.error.empty()) report.errors.push_back(job.error);
  }
  // A device keeps a bundle for good once it has it, so new content needs a new name.
  report.bundle_name = kProduct + ("-" + bundle.ContentDigest().substr(0, 12));
  PublishBundle(bundle, report.bundle_name, options);
  PublishApp(std::move(app), report.bundle_name, options);
  try {
    PublishShelf(shelf, options.shelf_url, options.output / "site" / kShelfFolder);
  } catch (const SourceError& error) {
    report.errors.push_back(error.what());
  }
  return report;
}

}  // namespace bake
