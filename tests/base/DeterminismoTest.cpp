// Every peer must compute the same world: a fixed run of the math library's operations must give
// the same bits in every build (debug with sanitizers, optimised release) and on every machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/Cuaternion.h"
#include "base/Geometria.h"
#include "base/Matriz4.h"
#include "base/Vector3.h"

namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    return b;
}

struct TEstado {
    TCuaternion q;
    TMatriz4 m;
    TVector3 v = {0.3f, -1.2f, 2.5f};
    float angulo = 0.1f;
    float recorrido = 0.0f;
};

// One step that mixes quaternion products, interpolation and Euler angles, rigid matrices and
// their inverse, transforms, angle normalisation, sqrt, sin, cos and atan2.
void Paso(int i, TEstado* e) {
    TCuaternion giro;
    giro.DesdeEjeAngulo(e->angulo, e->v.Normalizado(1e-6f));
    e->q.Multiplicar(giro, &e->q);
    e->q.Normalizar();
    if (i % 3 == 0) {
        InterpolarCuaterniones(&e->q, 0.3f, e->q, giro);
        e->q.Normalizar();
    }
    if (i % 7 == 0) {
        float a, b, c;
        e->q.AEuler(&a, &b, &c);
        e->q.DesdeEuler(c * 0.5f, b, a);
    }
    TMatriz4 paso;
    TVector3 desplazamiento = CrearVector3(std::sin(e->angulo), 0.5f * std::cos(e->angulo),
                                           std::sqrt(std::fabs(e->angulo)));
    paso.DesdeCuaternion(e->q, desplazamiento);
    paso.Multiplicar(e->m, &e->m);
    if (i % 5 == 0) {
        e->m.InvertirRigida(&e->m);
    }
    TVector3 v;
    e->v.TransformarPunto(e->m, &v);
    e->v = v.Normalizado(1e-6f).Escalar(2.0f).Sumar(CrearVector3(0.01f, 0.02f, -0.03f));
    float anterior = e->angulo;
    e->angulo += e->v.x * 0.37f + std::atan2(e->v.z, e->v.y);
    NormalizarAnguloPi(&e->angulo);
    e->recorrido += DistanciaAngular(e->angulo, anterior);
}

TEST(DeterminismoTest, SecuenciaFijaDaLosMismosBits) {
    TEstado e;
    for (int i = 0; i < 400; i++) {
        Paso(i, &e);
    }
    const float resultados[] = {e.q.w,    e.q.x,     e.q.y,     e.q.z, e.m.m[0],
                                e.m.m[6], e.m.m[12], e.m.m[14], e.v.x, e.v.y,
                                e.v.z,    e.angulo,  e.recorrido};
    // Taken from a release build; a debug build must give the same.
    const uint32_t esperados[] = {0x3F7CDD13u, 0xBD9AB0A5u, 0xBDAE5777u, 0xBDDAADEFu, 0x3F638B15u,
                                  0xBF4EB6E1u, 0x41E7D17Fu, 0xC0E4515Eu, 0x3FF6898Bu, 0xBEBDFE8Cu,
                                  0xBEE5FC50u, 0xC01D34B6u, 0x4420253Du};
    static_assert(sizeof(resultados) / sizeof(float) == sizeof(esperados) / sizeof(uint32_t));
    for (size_t i = 0; i < sizeof(esperados) / sizeof(esperados[0]); i++) {
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%08Xu", Bits(resultados[i]));
        EXPECT_EQ(Bits(resultados[i]), esperados[i]) << "result " << i << " is " << hex << " ("
                                                     << resultados[i] << ")";
    }
}

}  // namespace
