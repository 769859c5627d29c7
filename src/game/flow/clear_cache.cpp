/*
 * Wipes the stored preferences, then the bundle cache, then the persistent data folder, when its
 * one operation is run.
 */
#include "game/flow/clear_cache.h"

#include "engine/base/log.h"
#include "engine/services/content_bundle.h"
#include "engine/services/files.h"
#include "engine/services/preferences.h"
#include "engine/services/services.h"

LUMO_COMPONENT(ClearCache);

void ClearCache::Describe(engine::Fields& fields) {
  fields.Operation("OnButtonClicked", this, &ClearCache::OnButtonClicked);
}

void ClearCache::OnButtonClicked() {
  engine::ThePreferences().DeleteAll();
  engine::TheBundleCache().Clear();
  // A failure here is only logged; the preferences and the cache have been cleared by then.
  if (const std::error_code error = engine::EmptyFolder(engine::PersistentDataFolder())) {
    engine::Log("Some files could not be deleted: " + error.message());
  }
}
