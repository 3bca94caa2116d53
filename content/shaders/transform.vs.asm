; Places every vertex: local -> world -> view -> clip. The game uploads each matrix with
; SetMatrixTranspose into a column-major float4x4, so register i holds row i and m4x4 gives
; M times the position as a column vector.
vs_3_0
uniform float4x4 g_transform_localToWorld c0
uniform float4x4 g_transform_worldToView c4
uniform float4x4 g_transform_viewToScreen c8

dcl_position v0
dcl_color v1
dcl_texcoord v2
dcl_position o0
dcl_color o1
dcl_texcoord o2.xy

m4x4 r0, v0, c0
m4x4 r1, r0, c4
m4x4 o0, r1, c8
mov o1, v1
mov o2.xy, v2.xy
