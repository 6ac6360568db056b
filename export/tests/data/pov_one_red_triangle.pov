#include "colors.inc"
#include "textures.inc"
#include "shapes.inc"
#include "metals.inc"
#include "glass.inc"
#include "woods.inc"
#include "stones.inc"
#include "skies.inc"
#include "transforms.inc"
camera {
  location <0.500,0.500,3.000>
  look_at <0.500,0.500,0.000>
  sky <0.000,1.000,0.000>
  angle 68.7549354156988
  right -0.75
}

light_source { <0.5, 3.32842712474619, 0> color rgb<1,1,1> shadowless}
light_source { <0.5, 0.5, 3> color rgb<1,1,1> shadowless}

sky_sphere { pigment {rgb <1, 1, 1> }}

#declare SLW = 0.00141; //Single Line Width


#declare T_2 = texture{pigment{rgb <1,0,0>} finish {ambient rgb <1,0,0> diffuse 0.5 specular 0.5}}

union{ 
  triangle{<0.100,0.100,0.000>,<0.900,0.100,0.000>,<0.500,0.900,0.000>}
 texture {T_2}}
