; The target spheres: like textured, with the material's opacity scaling alpha. Targeting lowers
; the opacity below zero in the end; _sat keeps the blend factor in 0..1.
ps_3_0
uniform float4 g_material_tint c0
uniform float g_material_opacity c1
uniform sampler2D g_material_texture s0

dcl_color v0
dcl_texcoord v1.xy
dcl_2d s0

texld r0, v1, s0
mul r0, r0, v0
mul r0, r0, c0
mul_sat r0.w, r0.w, c1.x
mov oC0, r0
