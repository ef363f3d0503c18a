#pragma once

#include "network/scan/IPv4Interface.h"
#include "network/scan/ScanPhase.h"

// The scan engine's values as the state publishes them to the views: the phase of the scan and the
// interface it runs on. The views name them through here, never through the engine.
using ombrevalte::IPv4Interface;
using ombrevalte::ScanPhase;
