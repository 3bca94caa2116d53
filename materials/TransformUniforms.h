// The names of the three float4x4 uniforms through which every draw hands its transforms to the
// vertex shader, in the order they are looked up and uploaded. Effect loading looks them up, the
// content checker requires them, test shaders declare them.
#pragma once

inline constexpr const char* kLocalToWorldUniform = "g_transform_localToWorld";
inline constexpr const char* kWorldToViewUniform = "g_transform_worldToView";
inline constexpr const char* kViewToScreenUniform = "g_transform_viewToScreen";
inline constexpr const char* kTransformUniforms[] = {kLocalToWorldUniform, kWorldToViewUniform, kViewToScreenUniform};
