// Keyboard movement, polled every pass: arrows move the floor; W, A, S, D move the camera with
// the crosshair and the gun, so those two keep their place in the view.
#pragma once

// True when the key's 16-bit state has any bit but the lowest ("pressed since the last query") set.
bool IsKeyHeld(int virtualKey);
void ApplyMovementControls();
