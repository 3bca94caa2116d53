; Opaque surfaces and the crosshair: texture times the vertex colour (which carries the baked
; light) times the material's tint.
ps_3_0
uniform float4 g_material_tint c0
uniform sampler2D g_material_texture s0

dcl_color v0
dcl_texcoord v1.xy
dcl_2d s0

texld r0, v1, s0
mul r0, r0, v0
mul oC0, r0, c0
