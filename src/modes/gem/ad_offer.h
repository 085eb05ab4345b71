// The advert offer: one point of energy at once for asking for a rewarded video. Its back button
// closes it; its confirm (tag kGemAdConfirm) is taken once.
#pragma once

class SceneLayer;

namespace adoffer {

void open(SceneLayer& scene);
bool isOpen(const SceneLayer& scene);
// The confirm: closes the offer; false when it was not open (a second tap in the same frame).
bool take(SceneLayer& scene);

}  // namespace adoffer
