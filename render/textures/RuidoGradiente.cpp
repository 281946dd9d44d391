#include "render/textures/RuidoGradiente.h"

#include <cmath>
#include <ctime>

#include "render/AleatorioPresentacion.h"

bool CRuidoGradiente::iniciado = false;
int32_t CRuidoGradiente::permutacion[kEntradas] = {};
float CRuidoGradiente::gradiente1[kEntradas] = {};
float CRuidoGradiente::gradiente2[kEntradas][2] = {};
float CRuidoGradiente::gradiente3[kEntradas][3] = {};

namespace {

// Coordinates are shifted this far before truncation, so small negative ones truncate like
// positive ones.
constexpr float kDesplazamiento = 4096.0f;
constexpr int32_t kMascara = 255;

// One gradient component in [-1, 1).
float Componente() {
    return static_cast<float>((AleatorioPresentacion() & 511) - 256) / 256.0f;
}

// Scales the vector to length 1. A zero vector (every component drawn as 0) stays zero: its corner
// then adds nothing instead of turning the noise into NaN.
template <int N>
void Normalizar(float (&v)[N]) {
    float suma = 0.0f;
    for (float c : v) {
        suma += c * c;
    }
    if (suma == 0.0f) {
        return;
    }
    const float longitud = std::sqrt(suma);
    for (float& c : v) {
        c /= longitud;
    }
}

// The lattice cell around a coordinate: its two lattice indices and the distances to them.
struct TEje {
    int32_t b0, b1;
    float r0, r1;
    explicit TEje(float v) {
        const float t = v + kDesplazamiento;
        const auto entero = static_cast<int32_t>(t);
        b0 = entero & kMascara;
        b1 = (b0 + 1) & kMascara;
        r0 = t - static_cast<float>(entero);
        r1 = r0 - 1.0f;
    }
    // The ease curve of the distance to the lower index.
    float Curva() const { return r0 * r0 * (3.0f - 2.0f * r0); }
};

float Interpolar(float t, float a, float b) {
    return a + t * (b - a);
}

}  // namespace

void CRuidoGradiente::Iniciar() {
    const auto reloj = static_cast<uint32_t>(std::time(nullptr));
    IniciarConSemilla(reloj + static_cast<uint32_t>(AleatorioPresentacion()));
}

void CRuidoGradiente::IniciarConSemilla(uint32_t semilla) {
    PonerSemillaAleatorioPresentacion(semilla);
    ConstruirTablas();
    iniciado = true;
}

void CRuidoGradiente::ConstruirTablas() {
    // The draws go in this order, entry by entry: one, then two, then three components.
    for (int i = 0; i < kLado; i++) {
        permutacion[i] = i;
        gradiente1[i] = Componente();
        for (float& c : gradiente2[i]) {
            c = Componente();
        }
        Normalizar(gradiente2[i]);
        for (float& c : gradiente3[i]) {
            c = Componente();
        }
        Normalizar(gradiente3[i]);
    }
    for (int i = 0; i < kLado; i++) {
        const int32_t j = AleatorioPresentacion() & kMascara;
        const int32_t guardado = permutacion[i];
        permutacion[i] = permutacion[j];
        permutacion[j] = guardado;
    }
    for (int i = 0; i < kLado + 2; i++) {
        permutacion[kLado + i] = permutacion[i];
        gradiente1[kLado + i] = gradiente1[i];
        for (int c = 0; c < 2; c++) {
            gradiente2[kLado + i][c] = gradiente2[i][c];
        }
        for (int c = 0; c < 3; c++) {
            gradiente3[kLado + i][c] = gradiente3[i][c];
        }
    }
}

float CRuidoGradiente::Ruido1(float x) {
    const TEje ex(x);
    const float u = ex.r0 * gradiente1[permutacion[ex.b0]];
    const float v = ex.r1 * gradiente1[permutacion[ex.b1]];
    return Interpolar(ex.Curva(), u, v);
}

float CRuidoGradiente::Ruido2(float x, float y) {
    const TEje ex(x), ey(y);
    const int32_t i = permutacion[ex.b0];
    const int32_t j = permutacion[ex.b1];
    const auto esquina = [](int32_t indice, float rx, float ry) {
        const float* g = gradiente2[indice];
        return rx * g[0] + ry * g[1];
    };
    const float sx = ex.Curva();
    const float a = Interpolar(sx, esquina(permutacion[i + ey.b0], ex.r0, ey.r0),
                               esquina(permutacion[j + ey.b0], ex.r1, ey.r0));
    const float b = Interpolar(sx, esquina(permutacion[i + ey.b1], ex.r0, ey.r1),
                               esquina(permutacion[j + ey.b1], ex.r1, ey.r1));
    return Interpolar(ey.Curva(), a, b);
}

float CRuidoGradiente::Ruido3(float x, float y, float z) {
    const TEje ex(x), ey(y), ez(z);
    const int32_t i = permutacion[ex.b0];
    const int32_t j = permutacion[ex.b1];
    const int32_t b00 = permutacion[i + ey.b0];
    const int32_t b10 = permutacion[j + ey.b0];
    const int32_t b01 = permutacion[i + ey.b1];
    const int32_t b11 = permutacion[j + ey.b1];
    const auto esquina = [](int32_t indice, float rx, float ry, float rz) {
        const float* g = gradiente3[indice];
        return rx * g[0] + ry * g[1] + rz * g[2];
    };
    const float sx = ex.Curva();
    const float sy = ey.Curva();
    // One face of the cube at the lattice z index bz and the distance rz from it.
    const auto cara = [&](int32_t bz, float rz) {
        const float a = Interpolar(sx, esquina(b00 + bz, ex.r0, ey.r0, rz),
                                   esquina(b10 + bz, ex.r1, ey.r0, rz));
        const float b = Interpolar(sx, esquina(b01 + bz, ex.r0, ey.r1, rz),
                                   esquina(b11 + bz, ex.r1, ey.r1, rz));
        return Interpolar(sy, a, b);
    };
    return Interpolar(ez.Curva(), cara(ez.b0, ez.r0), cara(ez.b1, ez.r1));
}
