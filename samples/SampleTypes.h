#pragma once

namespace ec {

// The components of the samples (assets/samples/*.json).
void RegisterSampleTypes();

} // namespace ec
