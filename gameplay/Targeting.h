// While Space is held, the target sphere under the crosshair fades by 0.1 each pass.
#pragma once

void ApplyTargeting();
