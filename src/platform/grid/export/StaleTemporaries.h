#pragma once
#include <QString>

namespace tabulex {

// Removes from `folder` the temporary files of ours (AtomicFile's names) that
// a crash or a kill left behind: regular files of this user whose last change
// is older than `maxAgeSeconds` (a day by default, so that a save still under
// way in another Tabulex is never touched). Nothing else is removed; failures
// are ignored. Returns how many were removed.
int removeStaleTemporaries(const QString& folder, qint64 maxAgeSeconds = 24 * 60 * 60);

}  // namespace tabulex
