#pragma once
// The sample data tree's models, one per entry of the model catalogue "Def\Modelos.dat", made of
// boxes, three-sided prisms and flat panels, with the catalogue's animations (names, order and
// lengths in animation time units) and meshes (names and texture slots):
// - soldiers and villagers: a bone skin (kind 4) "cuerpo" of a body and a head on a ten-bone
//   skeleton, and the weapon as a rigid mesh (kind 1) on the bone of its own name;
// - riders: "jinete" (rider and horse) and "caballo" (the horse alone), bone skins on one
//   skeleton;
// - machines: the frame "maquina" and the wreck "maquina_rota", rigid meshes on the machine's
//   bone, which rocks, kicks and lunges;
// - wolf and deer: four-legged bone skins; the bird: a mesh animated by vertex tracks (kind 3)
//   that flaps its wings;
// - structures, impacts and projectiles: one rigid box per mesh, without bones;
// - banners: waving cloth animated by vertex tracks on a rigid pole.
// Textures under "OBJ\TEXTURAS\": a checker and a flat picture of 24 bits, and a cloth of 32
// bits with alpha. Every number comes from the tables here, so every run writes the same bytes.
//
// Header only, so the model generator, the tests and the fuzz seeds share it.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EscritorPBA.h"
#include "ResultadosMuestra.h"
#include "TablaModelosMuestra.h"

namespace modelos_muestra {

constexpr const char* kCarpetaModelos = "OBJ";
constexpr const char* kCarpetaTexturas = "TEXTURAS";

// Materials of every sample model, by index.
constexpr int32_t kMaterialAjedrez = 0;
constexpr int32_t kMaterialLiso = 1;
constexpr int32_t kMaterialTela = 2;
// A soldier's tunic, a material of soldiers alone: player colour 0's checker; the colours 1 to 7
// are its texture variants.
constexpr int32_t kMaterialTunica = 3;
constexpr int32_t kColoresJugador = 8;
inline std::string TexturaJugador(int32_t color) {
    return "jugador" + std::to_string(color) + ".tga";
}
inline const std::vector<std::string>& Materiales() {
    static const std::vector<std::string> materiales = {"ajedrez.tga", "liso.tga", "tela_AT.tga"};
    return materiales;
}
inline std::vector<std::string> MaterialesSoldado() {
    std::vector<std::string> materiales = Materiales();
    materiales.push_back(TexturaJugador(0));
    return materiales;
}
inline std::vector<std::string> VariantesJugador() {
    std::vector<std::string> variantes;
    for (int32_t color = 1; color < kColoresJugador; color++) {
        variantes.push_back(TexturaJugador(color));
    }
    return variantes;
}
// Material kind 2: opaque with alpha test, for the cloth.
constexpr int32_t kTipoMaterialAlfaTest = 2;

inline const Animaciones kAnimacionesSoldado = {
    {"REPOSO", 990}, {"REPOSO_1", 990}, {"REPOSO_E", 660}, {"REPOSO_E1", 792},
    {"REPOSO_ARMA", 990}, {"ANDAR", 660}, {"ANDAR_ARMA", 660}, {"ANDAR_E", 660},
    {"CORRER", 462}, {"CORRER_E", 462}, {"GIRAR", 396}, {"ANDAR_DESENFUNDANDO", 330},
    {"REPOSO_DESENFUNDANDO", 330}, {"ATAQUE_1", 594}, {"ATAQUE_2", 594}, {"ATAQUE_3", 660},
    {"APUNTAR", 660}, {"CARGAR", 792}, {"DISPARAR", 396}, {"AGACHAR_CARGANDO", 396},
    {"AGACHAR_CARGADO", 396}, {"TUMBAR", 528}, {"OCULTAR", 528}, {"OCULTAR_REPOSO", 990},
    {"COGER_ESCALA_DCHA", 462}, {"COGER_ESCALA_IZQ", 462}, {"SUBIR_ESCALA", 660},
    {"CONSTRUIR", 990}, {"REZAR_1", 1320}, {"ATURDIR", 990}, {"MORIR", 924}, {"MORIR_1", 924},
    {"MORIR_CAER", 1188}};
inline const Animaciones kAnimacionesAldeano = {
    {"REPOSO", 990}, {"REPOSO_E", 660}, {"REPOSO_E1", 792}, {"ANDAR", 660},
    {"ANDAR_E", 660}, {"CORRER", 462}, {"CONSTRUIR", 990}, {"MORIR", 924}};
inline const Animaciones kAnimacionesJinete = {
    {"REPOSO", 990}, {"REPOSO_E", 660}, {"ANDAR", 660}, {"CABALGAR", 528},
    {"GALOPAR", 462}, {"CORRER", 462}, {"CORRER_E", 462}, {"ANDAR_GIRO_DCHA", 660},
    {"ANDAR_GIRO_IZQ", 660}, {"GIRO_180_DCHA", 792}, {"GIRO_180_IZQ", 792},
    {"FRENAR_CORRER_2", 528}, {"ATAQUE_1", 594}, {"ATAQUE_2", 594}, {"APUNTAR", 660},
    {"CARGAR", 792}, {"DISPARAR", 396}, {"MORIR", 1188}, {"MORIR_CAER", 1320}};
inline const Animaciones kAnimacionesMaquina = {
    {"REPOSO", 660}, {"ANDAR", 660}, {"EMPUJAR_A", 660}, {"EMPUJAR_B", 660},
    {"CARGAR_MAQUINA", 1320}, {"CARGAR_MUNICION_MAQUINA", 990}, {"DISPARAR_MAQUINA", 792},
    {"EMBESTIR", 990}, {"DESTRUIR", 1320}};
inline const Animaciones kAnimacionesCuadrupedo = {
    {"REPOSO", 990}, {"REPOSO_E", 792}, {"REPOSO_E1", 792}, {"ANDAR", 660},
    {"ANDAR_E", 660}, {"CORRER", 396}, {"ATAQUE_1", 528}, {"MORIR", 924}};
inline const Animaciones kAnimacionesPajaro = {{"REPOSO", 660}, {"REPOSO_E", 528},
                                               {"VOLAR", 396},  {"DESPEGAR", 660},
                                               {"ANDAR", 528},  {"MORIR", 660}};
inline const Animaciones kAnimacionesPendon = {{"REPOSO", 1320}};

// Geometry -------------------------------------------------------------------------------------

constexpr float kPi = 3.14159265f;

struct TCaja {
    TVector3 minimo;
    TVector3 maximo;
    // Faces left out (bits in AnyadirCaja's face order): faces no view reaches cost the renderer
    // all the same.
    uint32_t sinCaras = 0;
    // Three sides instead of four (see AnyadirPrisma).
    bool prisma = false;
};
constexpr uint32_t kCaraArriba = 1u << 4;
constexpr uint32_t kCaraAbajo = 1u << 5;

inline TCaja Caja(float x0, float y0, float z0, float x1, float y1, float z1) {
    return {CrearVector3(x0, y0, z0), CrearVector3(x1, y1, z1)};
}
inline TCaja Prisma(float x0, float y0, float z0, float x1, float y1, float z1,
                    uint32_t sinCaras = 0) {
    return {CrearVector3(x0, y0, z0), CrearVector3(x1, y1, z1), sinCaras, true};
}

inline float Eje(const TVector3& v, int eje) {
    return eje == 0 ? v.x : eje == 1 ? v.y : v.z;
}
inline void PonerEje(TVector3* v, int eje, float valor) {
    (eje == 0 ? v->x : eje == 1 ? v->y : v->z) = valor;
}

// A flat face of three or four corners with their texture coordinates, turned clockwise as seen
// from the side its normal points to, whatever order the corners come in.
struct TEsquinaCara {
    TVector3 p;
    float u = 0.0f, v = 0.0f;
};
template <class FVertice>
void AnyadirCara(std::vector<TEsquinaCara> esquinas, const TVector3& normal, FVertice vertice,
                 std::vector<uint16_t>* indices, int32_t* numVertices) {
    const TVector3 giro = esquinas[1].p.Restar(esquinas[0].p).ProductoVectorial(
        esquinas[2].p.Restar(esquinas[0].p));
    if (giro.ProductoEscalar(normal) < 0.0f) {
        std::swap(esquinas[1], esquinas[esquinas.size() - 1]);
    }
    const uint16_t base = uint16_t(*numVertices);
    for (const TEsquinaCara& e : esquinas) {
        vertice(e.p, normal, e.u, e.v);
    }
    *numVertices += int32_t(esquinas.size());
    for (size_t i = 1; i + 1 < esquinas.size(); i++) {
        for (size_t j : {size_t(0), i, i + 1}) {
            indices->push_back(uint16_t(base + j));
        }
    }
}

// How much of a prism one texture covers: a torso's front. A thin limb's face gets part of the
// texture, its texels as big on the screen as the torso's: a texture squeezed across a few pixels
// would be read from two of its levels at every pixel.
constexpr float kLadoTexturaPrisma = 0.4f;

// A three-sided prism along the box's longest axis, as wide and as deep as the box: one side
// flat at the box's back (its low end on the last cross axis), the other two meeting in a ridge
// at the front. From every side it shows the box's outline with fewer, larger faces: thin limbs a
// few pixels wide read the same, at little more than half the box's triangles. kCaraArriba and
// kCaraAbajo leave out the end caps at the long axis's high and low ends.
template <class FVertice>
void AnyadirPrisma(const TCaja& caja, FVertice vertice, std::vector<uint16_t>* indices,
                   int32_t* numVertices) {
    const TVector3 tam = caja.maximo.Restar(caja.minimo);
    const int largo = tam.y >= tam.x && tam.y >= tam.z ? 1 : tam.z >= tam.x ? 2 : 0;
    const int ancho = largo == 0 ? 1 : 0;
    const int fondo = largo == 2 ? 1 : 2;
    // The cross-section's corners (across, deep) and the ends along the long axis.
    const float seccion[3][2] = {
        {Eje(caja.minimo, ancho), Eje(caja.minimo, fondo)},
        {Eje(caja.maximo, ancho), Eje(caja.minimo, fondo)},
        {0.5f * (Eje(caja.minimo, ancho) + Eje(caja.maximo, ancho)), Eje(caja.maximo, fondo)}};
    const auto punto = [&](int esquina, float a) {
        TVector3 p;
        PonerEje(&p, ancho, seccion[esquina][0]);
        PonerEje(&p, fondo, seccion[esquina][1]);
        PonerEje(&p, largo, a);
        return p;
    };
    const float bajo = Eje(caja.minimo, largo);
    const float alto = Eje(caja.maximo, largo);
    for (int lado = 0; lado < 3; lado++) {
        const int siguiente = (lado + 1) % 3;
        // Outwards: across the side's edge, away from the far corner.
        const float da = seccion[siguiente][0] - seccion[lado][0];
        const float df = seccion[siguiente][1] - seccion[lado][1];
        const int opuesta = (lado + 2) % 3;
        float na = df, nf = -da;
        if (na * (seccion[opuesta][0] - seccion[lado][0]) +
                nf * (seccion[opuesta][1] - seccion[lado][1]) > 0.0f) {
            na = -na;
            nf = -nf;
        }
        TVector3 normal;
        PonerEje(&normal, ancho, na);
        PonerEje(&normal, fondo, nf);
        const float u = std::sqrt(da * da + df * df) / kLadoTexturaPrisma;
        const float v = (alto - bajo) / kLadoTexturaPrisma;
        AnyadirCara({{punto(lado, alto), 0.0f, 0.0f},
                     {punto(siguiente, alto), u, 0.0f},
                     {punto(siguiente, bajo), u, v},
                     {punto(lado, bajo), 0.0f, v}},
                    normal.Normalizado(0.0f), vertice, indices, numVertices);
    }
    const float u = (seccion[1][0] - seccion[0][0]) / kLadoTexturaPrisma;
    const float v = (seccion[2][1] - seccion[0][1]) / kLadoTexturaPrisma;
    for (const auto& [bit, a, sentido] : {std::tuple{kCaraArriba, alto, 1.0f},
                                          std::tuple{kCaraAbajo, bajo, -1.0f}}) {
        if ((caja.sinCaras & bit) == 0) {
            TVector3 normal;
            PonerEje(&normal, largo, sentido);
            AnyadirCara({{punto(0, a), 0.0f, 0.0f}, {punto(1, a), u, 0.0f},
                         {punto(2, a), 0.5f * u, v}},
                        normal, vertice, indices, numVertices);
        }
    }
}

// The box's faces as four corners each, with their normal and texture corners; the two triangles
// of a face turn clockwise seen from outside, the device's front faces.
template <class FVertice>
void AnyadirCaja(const TCaja& caja, FVertice vertice, std::vector<uint16_t>* indices,
                 int32_t* numVertices) {
    if (caja.prisma) {
        AnyadirPrisma(caja, vertice, indices, numVertices);
        return;
    }
    const TVector3& a = caja.minimo;
    const TVector3& b = caja.maximo;
    const TVector3 esquinas[6][4] = {
        {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}, {a.x, a.y, a.z}},  // -z
        {{b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}, {b.x, a.y, b.z}},  // +z
        {{a.x, b.y, b.z}, {a.x, b.y, a.z}, {a.x, a.y, a.z}, {a.x, a.y, b.z}},  // -x
        {{b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}, {b.x, a.y, a.z}},  // +x
        {{a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}},  // +y
        {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}},  // -y
    };
    const TVector3 normales[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0},
                                  {1, 0, 0},  {0, 1, 0}, {0, -1, 0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int cara = 0; cara < 6; cara++) {
        if ((caja.sinCaras & (1u << cara)) != 0) {
            continue;
        }
        const uint16_t base = uint16_t(*numVertices);
        for (int i = 0; i < 4; i++) {
            vertice(esquinas[cara][i], normales[cara], uv[i][0], uv[i][1]);
        }
        *numVertices += 4;
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) {
            indices->push_back(uint16_t(base + i));
        }
    }
}

// Red, green and blue of the colour times k, alpha kept.
inline uint32_t Sombrear(uint32_t color, float k) {
    uint32_t salida = color & 0xFF000000u;
    for (int d = 0; d < 24; d += 8) {
        salida |= uint32_t(float((color >> d) & 0xFF) * k) << d;
    }
    return salida;
}

// Faces lit from above and the front, so the boxes read in a picture without lights.
inline float Luz(const TVector3& normal) {
    return 0.65f + 0.35f * normal.y - 0.15f * normal.z + 0.1f * normal.x;
}

// A rigid sub-mesh of boxes.
inline pba::TSubmallaPBA SubmallaRigida(const std::vector<TCaja>& cajas, uint32_t color,
                                        int32_t material) {
    pba::TSubmallaPBA submalla;
    submalla.material = material;
    int32_t n = 0;
    for (const TCaja& caja : cajas) {
        AnyadirCaja(
            caja,
            [&](const TVector3& p, const TVector3& normal, float u, float v) {
                submalla.vertices.push_back(TVerticeModelo{p.x, p.y, p.z, normal.x, normal.y,
                                                           normal.z, Sombrear(color, Luz(normal)),
                                                           u, v});
            },
            &submalla.indices, &n);
    }
    return submalla;
}

// The squared radius of a sphere about the centre holding every vertex of the sub-meshes.
inline float RadioCuadrado(const TVector3& centro, const std::vector<TVector3>& puntos) {
    float r = 0.0f;
    for (const TVector3& p : puntos) {
        r = std::fmax(r, p.Restar(centro).ModuloCuadrado());
    }
    return r;
}

inline pba::TObjetoPBA ObjetoRigido(const char* nombre, std::vector<pba::TSubmallaPBA> submallas) {
    pba::TObjetoPBA objeto;
    objeto.tipo = kMallaEstatica;
    objeto.nombre = nombre;
    objeto.submallas = std::move(submallas);
    std::vector<TVector3> puntos;
    for (const pba::TSubmallaPBA& s : objeto.submallas) {
        for (const TVerticeModelo& v : s.vertices) {
            puntos.push_back(CrearVector3(v.x, v.y, v.z));
        }
    }
    objeto.radio = RadioCuadrado(objeto.centro, puntos);
    return objeto;
}

// Bones and tracks ----------------------------------------------------------------------------

// A bone of a sample skeleton: its joint relative to its parent's and the boxes hanging on it.
struct THuesoMuestra {
    const char* nombre;
    int32_t padre;
    TVector3 desplazamiento;
    std::vector<TCaja> cajas;
    int32_t submalla = 0;  // the skin's sub-mesh its boxes go to
};

inline std::vector<pba::THuesoPBA> Esqueleto(const std::vector<THuesoMuestra>& huesos) {
    std::vector<pba::THuesoPBA> esqueleto;
    for (const THuesoMuestra& h : huesos) {
        const TVector3 base = h.padre >= 0 ? esqueleto[size_t(h.padre)].posicion : TVector3{};
        esqueleto.push_back({h.nombre, h.padre, TCuaternion{}, base.Sumar(h.desplazamiento)});
    }
    return esqueleto;
}

// The bone skin of the skeleton's boxes: one sub-mesh per slot, each bone's boxes in the group
// of its bone.
inline pba::TObjetoPBA PielHuesos(const char* nombre, const std::vector<THuesoMuestra>& huesos,
                                  const std::vector<uint32_t>& colores,
                                  const std::vector<int32_t>& materiales) {
    pba::TObjetoPBA objeto;
    objeto.tipo = kMallaHuesos;
    objeto.nombre = nombre;
    std::vector<TVector3> puntos;
    const std::vector<pba::THuesoPBA> esqueleto = Esqueleto(huesos);
    for (size_t s = 0; s < colores.size(); s++) {
        pba::TSubmallaPBA submalla;
        submalla.material = materiales[s];
        int32_t n = 0;
        for (size_t h = 0; h < huesos.size(); h++) {
            if (huesos[h].submalla != int32_t(s) || huesos[h].cajas.empty()) {
                continue;
            }
            pba::TGrupoPBA grupo{huesos[h].nombre, {}};
            for (const TCaja& caja : huesos[h].cajas) {
                AnyadirCaja(
                    caja,
                    [&](const TVector3& p, const TVector3& normal, float u, float v) {
                        grupo.vertices.push_back(TVerticeHueso{
                            p.x, p.y, p.z, Sombrear(colores[s], Luz(normal)), u, v});
                        puntos.push_back(p.Sumar(esqueleto[h].posicion));
                    },
                    &submalla.indices, &n);
            }
            submalla.grupos.push_back(std::move(grupo));
        }
        objeto.submallas.push_back(std::move(submalla));
    }
    objeto.centro = CrearVector3(0.0f, 0.9f, 0.0f);
    objeto.radio = RadioCuadrado(objeto.centro, puntos);
    return objeto;
}

// The angle of a gesture at the fraction t of its animation. A swing is at its widest at the
// start and halfway, so a stride shows at either.
enum class ECurva { Quieta, Oscila, Golpe, Rampa, Sube };
inline float Curva(ECurva curva, float t) {
    switch (curva) {
        case ECurva::Oscila: return std::cos(2.0f * kPi * t);
        case ECurva::Golpe: return std::sin(kPi * t);
        case ECurva::Rampa: return t;
        case ECurva::Sube: return t - 1.0f;
        default: return 0.0f;
    }
}

// One bone's motion: a rotation about an axis by amplitude x curve, and a position that moves
// from the joint by a vector x curve (a type-2 track when it moves).
struct TMovimiento {
    ECurva curva = ECurva::Quieta;
    TVector3 eje = {1, 0, 0};
    float amplitud = 0.0f;
    TVector3 traslacion;
};

// Keys at the ends and at every quarter of the animation.
constexpr int kCuartos = 4;

inline pba::TPistaHuesoPBA Pista(int32_t hueso, const TVector3& articulacion,
                                 const TMovimiento& movimiento, int32_t duracion) {
    pba::TPistaHuesoPBA pista;
    pista.hueso = hueso;
    const bool mueve = movimiento.traslacion.ModuloCuadrado() > 0.0f;
    pista.tipo = mueve ? kPistaTransformacion : kPistaRotacion;
    pista.posicionFija = articulacion;
    for (int i = 0; i <= kCuartos; i++) {
        const float t = float(i) / float(kCuartos);
        const float c = Curva(movimiento.curva, t);
        TClaveHueso clave;
        clave.frame = uint32_t(duracion * i / kCuartos);
        clave.rotacion.DesdeEjeAngulo(movimiento.amplitud * c, movimiento.eje);
        clave.posicion = articulacion.Sumar(movimiento.traslacion.Escalar(c));
        pista.claves.push_back(clave);
    }
    return pista;
}

// The gesture of every bone of a skeleton in one animation, by the animation's name.
using FGesto = TMovimiento (*)(const std::string& animacion, const std::string& hueso);

inline bool Empieza(const std::string& texto, const char* prefijo) {
    return texto.rfind(prefijo, 0) == 0;
}
inline bool Contiene(const std::string& texto, const char* parte) {
    return texto.find(parte) != std::string::npos;
}

inline pba::TAnimacionPBA Animacion(const TAnimacionMuestra& a,
                                    const std::vector<THuesoMuestra>& huesos, FGesto gesto) {
    pba::TAnimacionPBA animacion{a.nombre, a.duracion, {}, {}};
    for (size_t h = 0; h < huesos.size(); h++) {
        animacion.pistas.push_back(Pista(int32_t(h), huesos[h].desplazamiento,
                                         gesto(a.nombre, huesos[h].nombre), a.duracion));
    }
    return animacion;
}

// Swings legs, arms and whole bodies. Walking swings the legs by 30 degrees each way.
constexpr float kPaso = kPi / 6.0f;

// A soldier hiding in the grass crouches: pelvis low, thighs forward, back bent over them. Not
// the corpse's pose: a hidden troop of one's own must still read as alive and standing by.
constexpr float kBajadaAgazapado = 0.4f;
constexpr float kMusloAgazapado = 0.9f;
constexpr float kEspaldaAgazapado = 0.5f;
inline TMovimiento GestoAgazapado(const std::string& hueso) {
    if (hueso == "pelvis") {
        return {ECurva::Rampa, {1, 0, 0}, 0.0f, {0.0f, -kBajadaAgazapado, 0.0f}};
    }
    if (Empieza(hueso, "pierna")) {
        return {ECurva::Rampa, {1, 0, 0}, -kMusloAgazapado, {}};
    }
    if (hueso == "torso") {
        return {ECurva::Rampa, {1, 0, 0}, kEspaldaAgazapado, {}};
    }
    return {};
}

inline TMovimiento GestoFigura(const std::string& animacion, const std::string& hueso) {
    const bool corre = Empieza(animacion, "CORRER") || Empieza(animacion, "GALOPAR");
    const bool anda = Empieza(animacion, "ANDAR") || Empieza(animacion, "CABALGAR") ||
                      Empieza(animacion, "SUBIR") || Empieza(animacion, "EMPUJAR");
    const float amplitud = corre ? 1.5f * kPaso : kPaso;
    const bool izquierda = Contiene(hueso, "izq") || Contiene(hueso, "_ti") ||
                           Contiene(hueso, "_dd");
    const float lado = izquierda ? -1.0f : 1.0f;
    if (Empieza(animacion, "MORIR")) {
        if (hueso == "pelvis" || hueso == "lomo") {
            return {ECurva::Rampa, {1, 0, 0}, -kPi / 2.0f, {0.0f, -0.6f, 0.0f}};
        }
        return {};
    }
    if (animacion == "TUMBAR") {
        return GestoAgazapado(hueso);
    }
    if ((anda || corre) && (Contiene(hueso, "pierna") || Contiene(hueso, "pata"))) {
        return {ECurva::Oscila, {1, 0, 0}, lado * amplitud, {}};
    }
    if ((anda || corre) && Empieza(hueso, "brazo")) {
        return {ECurva::Oscila, {1, 0, 0}, -lado * amplitud * 0.6f, {}};
    }
    const bool golpe = Empieza(animacion, "ATAQUE") || Empieza(animacion, "ATACAR") ||
                       Empieza(animacion, "DISPARAR") || Empieza(animacion, "CONSTRUIR") ||
                       Empieza(animacion, "CARGAR") || Empieza(animacion, "LEVANTAR") ||
                       Empieza(animacion, "INCAR");
    if (golpe && (hueso == "brazo_dcho" || hueso == "brazo_jinete")) {
        return {ECurva::Golpe, {1, 0, 0}, -kPi / 2.0f, {}};
    }
    if (hueso == "torso" || hueso == "jinete") {
        return {ECurva::Oscila, {1, 0, 0}, 0.05f, {}};
    }
    return {};
}

inline TMovimiento GestoMaquina(const std::string& animacion, const std::string&) {
    if (animacion == "EMBESTIR") {
        return {ECurva::Golpe, {1, 0, 0}, 0.0f, {0.0f, 0.0f, 0.6f}};
    }
    if (Contiene(animacion, "DISPARAR") || animacion == "DESTRUIR") {
        return {ECurva::Golpe, {1, 0, 0}, -0.25f, {}};
    }
    if (Empieza(animacion, "ANDAR") || Empieza(animacion, "EMPUJAR") ||
        Empieza(animacion, "CARGAR")) {
        return {ECurva::Oscila, {0, 0, 1}, 0.04f, {}};
    }
    return {};
}

// Models by shape ------------------------------------------------------------------------------

constexpr uint32_t kColorPiel = 0xFFE0B090;
constexpr uint32_t kColorMadera = 0xFF8A6A40;
constexpr uint32_t kColorMetal = 0xFFC0C0C8;

// The ten bones of a standing figure: pelvis, torso, head, both arms with forearms, both legs and
// the bone the weapon hangs on (named after it). A soldier's torso wears the tunic of its
// player's colour (the skin's third sub-mesh), down over the hips: the pelvis has no box of its
// own; a villager's is clothed as the rest. Limbs are three-sided prisms. Faces that meet inside
// the body are left out: the tops of the legs, the bottoms of the torso and head, and where arm
// and forearm join (a forearm never bends).
inline std::vector<THuesoMuestra> HuesosFigura(const char* mano, bool tunica) {
    const float g = 0.07f;
    const TCaja brazo = Prisma(-g, -0.3f, -g, g, 0.0f, g, kCaraAbajo);
    const TCaja antebrazo = Prisma(-g, -0.28f, -g, g, 0.0f, g, kCaraArriba);
    const TCaja pierna = Prisma(-0.08f, -0.82f, -0.08f, 0.08f, 0.0f, 0.08f, kCaraArriba);
    TCaja torso = Caja(-0.2f, -0.2f, -0.12f, 0.2f, 0.5f, 0.12f);
    torso.sinCaras = kCaraAbajo;
    TCaja cabeza = Caja(-0.1f, 0.02f, -0.1f, 0.1f, kAltoFigura - kAltoPelvis - kBaseCabeza, 0.1f);
    cabeza.sinCaras = kCaraAbajo;
    return {
        {"pelvis", -1, {0.0f, kAltoPelvis, 0.0f}, {}},
        {"torso", 0, {0.0f, 0.1f, 0.0f}, {torso}, tunica ? 2 : 0},
        {"cabeza", 1, {0.0f, 0.5f, 0.0f}, {cabeza}, 1},
        {"brazo_izq", 1, {-0.27f, 0.45f, 0.0f}, {brazo}},
        {"antebrazo_izq", 3, {0.0f, -0.3f, 0.0f}, {antebrazo}, 1},
        {"brazo_dcho", 1, {0.27f, 0.45f, 0.0f}, {brazo}},
        {"antebrazo_dcho", 5, {0.0f, -0.3f, 0.0f}, {antebrazo}, 1},
        {"pierna_izq", 0, {-0.1f, -0.08f, 0.0f}, {pierna}},
        {"pierna_dcha", 0, {0.1f, -0.08f, 0.0f}, {pierna}},
        {mano, 6, {0.0f, -0.28f, 0.0f}, {}},
    };
}

// A figure's skin and weapon are flat colours: drawn without a texture they look the same, and
// the renderer is spared a texture read for each of their pixels.
constexpr int32_t kSinMaterial = -1;

// A weapon along the hand bone's z axis.
inline pba::TObjetoPBA Arma(const char* nombre) {
    const std::string n = nombre;
    const bool larga = n == "lanza" || n == "vara";
    const bool pica = n == "pica";
    const bool espadon = n == "espadon";
    const bool honda = n == "honda";
    const bool arco = n == "arco";
    // Its ends are thinner than a pixel at the game's distance.
    constexpr uint32_t kSinPuntas = kCaraArriba | kCaraAbajo;
    // A pike is twice a spear's length, most of it ahead of the hand.
    const TCaja caja = larga ? Prisma(-0.025f, -0.025f, -0.6f, 0.025f, 0.025f, 1.2f, kSinPuntas)
                       : pica ? Prisma(-0.025f, -0.025f, -1.0f, 0.025f, 0.025f, 2.6f, kSinPuntas)
                       : arco ? Prisma(-0.02f, -0.5f, -0.03f, 0.02f, 0.5f, 0.03f, kSinPuntas)
                       // A two-handed sword's blade is half again a sword's; a sling is a cord.
                       : espadon ? Prisma(-0.035f, -0.035f, 0.0f, 0.035f, 0.035f, 1.1f, kSinPuntas)
                       : honda ? Prisma(-0.01f, -0.01f, -0.5f, 0.01f, 0.01f, 0.0f, kSinPuntas)
                              : Prisma(-0.03f, -0.03f, 0.0f, 0.03f, 0.03f, 0.7f, kSinPuntas);
    const uint32_t color = larga || pica || arco || honda ? kColorMadera : kColorMetal;
    return ObjetoRigido(nombre, {SubmallaRigida({caja}, color, kSinMaterial)});
}

inline std::vector<pba::TAnimacionPBA> Animar(const Animaciones& lista,
                                              const std::vector<THuesoMuestra>& huesos,
                                              FGesto gesto) {
    std::vector<pba::TAnimacionPBA> animaciones;
    for (const TAnimacionMuestra& a : lista) {
        animaciones.push_back(Animacion(a, huesos, gesto));
    }
    return animaciones;
}

inline pba::TModeloPBA Soldado(const TModeloMuestra& m) {
    const bool aldeano = m.objetos.empty();
    const std::vector<THuesoMuestra> huesos =
        HuesosFigura(aldeano ? "mano" : m.objetos[0], !aldeano);
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = aldeano ? Materiales() : MaterialesSoldado();
    modelo.huesos = Esqueleto(huesos);
    if (aldeano) {
        modelo.objetos.push_back(PielHuesos("cuerpo", huesos, {m.color, kColorPiel},
                                            {kMaterialAjedrez, kSinMaterial}));
    } else {
        // The tunic's vertices are white: its texture alone gives the player's colour.
        modelo.objetos.push_back(PielHuesos("cuerpo", huesos, {m.color, kColorPiel, 0xFFFFFFFF},
                                            {kMaterialAjedrez, kSinMaterial, kMaterialTunica}));
        modelo.objetos.back().submallas[2].variantes = VariantesJugador();
        modelo.objetos.push_back(Arma(m.objetos[0]));
    }
    Animaciones animaciones = aldeano ? kAnimacionesAldeano : kAnimacionesSoldado;
    animaciones.insert(animaciones.end(), m.animaciones.begin(), m.animaciones.end());
    modelo.animaciones = Animar(animaciones, huesos, GestoFigura);
    return modelo;
}

// A four-legged body of size s: back, head, four legs and a tail.
inline std::vector<THuesoMuestra> HuesosCuadrupedo(float s) {
    const float p = 0.06f * s;
    const float alto = 0.55f * s;
    return {
        {"lomo", -1, {0.0f, alto, 0.0f}, {Caja(-0.15f * s, -0.12f * s, -0.4f * s, 0.15f * s, 0.1f * s, 0.4f * s)}},
        {"cabeza_animal", 0, {0.0f, 0.1f * s, 0.4f * s}, {Caja(-0.08f * s, -0.05f * s, 0.0f, 0.08f * s, 0.12f * s, 0.22f * s)}},
        {"pata_di", 0, {-0.1f * s, -0.1f * s, 0.32f * s}, {Caja(-p, -alto + 0.1f * s, -p, p, 0.0f, p)}},
        {"pata_dd", 0, {0.1f * s, -0.1f * s, 0.32f * s}, {Caja(-p, -alto + 0.1f * s, -p, p, 0.0f, p)}},
        {"pata_ti", 0, {-0.1f * s, -0.1f * s, -0.32f * s}, {Caja(-p, -alto + 0.1f * s, -p, p, 0.0f, p)}},
        {"pata_td", 0, {0.1f * s, -0.1f * s, -0.32f * s}, {Caja(-p, -alto + 0.1f * s, -p, p, 0.0f, p)}},
        {"cola", 0, {0.0f, 0.05f * s, -0.4f * s}, {Caja(-0.03f * s, -0.15f * s, -0.05f * s, 0.03f * s, 0.0f, 0.0f)}},
    };
}

inline pba::TModeloPBA Cuadrupedo(const TModeloMuestra& m) {
    const std::vector<THuesoMuestra> huesos = HuesosCuadrupedo(m.tamano);
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.huesos = Esqueleto(huesos);
    modelo.objetos.push_back(PielHuesos("cuerpo", huesos, {m.color}, {kMaterialAjedrez}));
    Animaciones animaciones = kAnimacionesCuadrupedo;
    animaciones.insert(animaciones.end(), m.animaciones.begin(), m.animaciones.end());
    modelo.animaciones = Animar(animaciones, huesos, GestoFigura);
    return modelo;
}

// A horse and, on its back, a rider: the rider's bones come after the horse's, their boxes in
// the skin's first sub-mesh, the horse's in the second.
inline std::vector<THuesoMuestra> HuesosJinete() {
    std::vector<THuesoMuestra> huesos = HuesosCuadrupedo(1.6f);
    for (THuesoMuestra& h : huesos) {
        h.submalla = 1;
    }
    huesos.push_back({"jinete", 0, {0.0f, 0.16f, 0.0f}, {Caja(-0.18f, 0.0f, -0.1f, 0.18f, 0.5f, 0.1f), Caja(-0.2f, -0.1f, -0.12f, -0.1f, 0.05f, 0.12f), Caja(0.1f, -0.1f, -0.12f, 0.2f, 0.05f, 0.12f)}});
    huesos.push_back({"cabeza_jinete", 7, {0.0f, 0.5f, 0.0f}, {Caja(-0.1f, 0.02f, -0.1f, 0.1f, 0.24f, 0.1f)}});
    huesos.push_back({"brazo_jinete", 7, {0.26f, 0.45f, 0.0f}, {Caja(-0.06f, -0.5f, -0.06f, 0.06f, 0.0f, 0.06f)}});
    return huesos;
}

inline pba::TModeloPBA Jinete(const TModeloMuestra& m) {
    const std::vector<THuesoMuestra> huesos = HuesosJinete();
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.huesos = Esqueleto(huesos);
    modelo.objetos.push_back(PielHuesos("jinete", huesos, {m.color, 0xFF604830},
                                        {kMaterialAjedrez, kMaterialLiso}));
    // The horse alone: its boxes are the second sub-mesh's, so they move to the first.
    std::vector<THuesoMuestra> soloCaballo = huesos;
    for (THuesoMuestra& h : soloCaballo) {
        h.submalla = h.submalla == 1 ? 0 : -1;
    }
    modelo.objetos.push_back(
        PielHuesos("caballo", soloCaballo, {0xFF604830}, {kMaterialLiso}));
    Animaciones animaciones = kAnimacionesJinete;
    animaciones.insert(animaciones.end(), m.animaciones.begin(), m.animaciones.end());
    modelo.animaciones = Animar(animaciones, huesos, GestoFigura);
    return modelo;
}

// A machine on one bone of its own name: a frame of beams and wheels, and its wreck.
inline pba::TModeloPBA Maquina(const TModeloMuestra& m) {
    const std::vector<THuesoMuestra> huesos = {{"maquina", -1, {0.0f, 0.0f, 0.0f}, {}}};
    std::vector<TCaja> cajas = {Caja(-0.6f, 0.3f, -1.0f, 0.6f, 0.5f, 1.0f)};
    for (float x : {-0.7f, 0.6f}) {
        for (float z : {-0.7f, 0.5f}) {
            cajas.push_back(Caja(x, 0.0f, z, x + 0.1f, 0.4f, z + 0.2f));
        }
    }
    const std::string nombre = m.nombre;
    if (nombre == "ariete") {
        cajas.push_back(Caja(-0.12f, 0.8f, -1.2f, 0.12f, 1.0f, 1.5f));  // the beam
        cajas.push_back(Caja(-0.5f, 0.5f, -0.1f, -0.4f, 1.1f, 0.1f));
        cajas.push_back(Caja(0.4f, 0.5f, -0.1f, 0.5f, 1.1f, 0.1f));
    } else {
        cajas.push_back(Caja(-0.08f, 0.5f, -0.9f, 0.08f, 1.6f, -0.75f));  // the arm
        cajas.push_back(Caja(-0.2f, 1.5f, -1.0f, 0.2f, 1.7f, -0.6f));
    }
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.huesos = Esqueleto(huesos);
    modelo.objetos.push_back(
        ObjetoRigido("maquina", {SubmallaRigida(cajas, m.color, kMaterialAjedrez)}));
    modelo.objetos.push_back(ObjetoRigido(
        "maquina_rota", {SubmallaRigida({Caja(-0.7f, 0.0f, -1.1f, 0.7f, 0.3f, 1.1f)},
                                        Sombrear(m.color, 0.5f), kMaterialAjedrez)}));
    modelo.animaciones = Animar(kAnimacionesMaquina, huesos, GestoMaquina);
    return modelo;
}

// The assault ladder's two rails and its rungs, along z (carried) from -largo/2 to largo/2.
inline std::vector<TCaja> CajasEscala(float largo) {
    const float m = largo / 2.0f;
    std::vector<TCaja> cajas = {Caja(-0.3f, -0.04f, -m, -0.22f, 0.04f, m),
                                Caja(0.22f, -0.04f, -m, 0.3f, 0.04f, m)};
    for (float z = -m + 0.25f; z < m; z += 0.45f) {
        cajas.push_back(Caja(-0.22f, -0.03f, z, 0.22f, 0.03f, z + 0.06f));
    }
    return cajas;
}

// The ladder's length and, raised, its slope: from its foot 1.25 ahead of its carrier's place to
// a wall top 4.2 high, 1.9 further on.
constexpr float kLargoEscala = 4.6f;
constexpr float kAnguloEscala = 1.147f;

// Carried at the bearers' shoulders, picked up from the ground, raised front first until its foot
// stands on the ground and its top against the wall.
inline TMovimiento GestoEscala(const std::string& animacion, const std::string&) {
    if (animacion == "COLOCAR") {
        return {ECurva::Rampa, {1, 0, 0}, -kAnguloEscala, {0.0f, 0.9f, 2.2f}};
    }
    if (animacion == "COGER") {
        return {ECurva::Sube, {1, 0, 0}, 0.0f, {0.0f, 1.1f, 0.0f}};
    }
    if (Empieza(animacion, "ANDAR") || Empieza(animacion, "CORRER")) {
        return {ECurva::Oscila, {0, 0, 1}, 0.03f, {}};
    }
    return {};
}

inline pba::TModeloPBA Escala(const TModeloMuestra& m) {
    const std::vector<THuesoMuestra> huesos = {{"maquina", -1, {0.0f, 1.2f, 0.0f}, {}}};
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.huesos = Esqueleto(huesos);
    modelo.objetos.push_back(ObjetoRigido(
        "maquina", {SubmallaRigida(CajasEscala(kLargoEscala), m.color, kMaterialLiso)}));
    modelo.objetos.push_back(ObjetoRigido(
        "maquina_rota",
        {SubmallaRigida(CajasEscala(kLargoEscala / 2.0f), Sombrear(m.color, 0.5f), kMaterialLiso)}));
    modelo.animaciones = Animar(m.animaciones, huesos, GestoEscala);
    return modelo;
}

// The ladder left standing against the wall, in the structure's frame (x ahead): from its foot
// 0.6 behind the structure's point to the wall top, in steps of rails and a rung each.
inline std::vector<TCaja> CajasEscalaPuesta(float alto) {
    constexpr int kPeldanyos = 10;
    const float dx = 1.9f / kPeldanyos;
    const float dy = alto / kPeldanyos;
    std::vector<TCaja> cajas;
    for (int i = 0; i < kPeldanyos; i++) {
        const float x = -0.6f + dx * float(i);
        const float y = dy * float(i);
        cajas.push_back(Caja(x, y, -0.3f, x + dx + 0.06f, y + dy + 0.04f, -0.22f));
        cajas.push_back(Caja(x, y, 0.22f, x + dx + 0.06f, y + dy + 0.04f, 0.3f));
        cajas.push_back(Caja(x + dx, y + dy - 0.03f, -0.22f, x + dx + 0.06f, y + dy + 0.03f, 0.22f));
    }
    return cajas;
}

inline pba::TModeloPBA EscalaMuro(const TModeloMuestra& m) {
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.objetos.push_back(ObjetoRigido(
        "escala", {SubmallaRigida(CajasEscalaPuesta(4.2f), m.color, kMaterialLiso)}));
    modelo.objetos.push_back(ObjetoRigido(
        "escala_rota",
        {SubmallaRigida(CajasEscalaPuesta(1.2f), Sombrear(m.color, 0.5f), kMaterialLiso)}));
    return modelo;
}

// The assault tower's ramp drops forward from upright to level and is drawn up again; the
// whole tower rocks as it rolls.
inline TMovimiento GestoTorreAsalto(const std::string& animacion, const std::string& hueso) {
    if (hueso == "rampa" && animacion == "BAJAR_RAMPA") {
        return {ECurva::Rampa, {1, 0, 0}, kPi / 2.0f, {}};
    }
    if (hueso == "rampa" && animacion == "SUBIR_RAMPA") {
        return {ECurva::Sube, {1, 0, 0}, -kPi / 2.0f, {}};
    }
    if (hueso == "maquina" && (Empieza(animacion, "ANDAR") || animacion == "GIRAR")) {
        return {ECurva::Oscila, {0, 0, 1}, 0.02f, {}};
    }
    if (hueso == "maquina" && animacion == "DESTRUIR") {
        return {ECurva::Golpe, {1, 0, 0}, -0.25f, {}};
    }
    return {};
}

// The tower: a frame as high as the wall walk on four wheels, a fighting deck on top, and its
// ramp hinged at the deck's front edge (ahead is +z), standing upright while it rolls.
inline pba::TModeloPBA TorreAsalto(const TModeloMuestra& m) {
    constexpr float kAltoCubierta = 4.2f;
    const std::vector<THuesoMuestra> huesos = {
        {"maquina", -1, {0.0f, 0.0f, 0.0f}, {}},
        {"rampa", 0, {0.0f, kAltoCubierta, 1.1f}, {}},
    };
    std::vector<TCaja> cuerpo = {Caja(-0.9f, 0.3f, -1.1f, 0.9f, kAltoCubierta, 1.1f),
                                 Caja(-1.0f, kAltoCubierta, -1.2f, 1.0f, kAltoCubierta + 0.15f, 1.1f),
                                 Caja(-1.0f, kAltoCubierta + 0.15f, -1.2f, -0.85f, kAltoCubierta + 1.0f, 1.1f),
                                 Caja(0.85f, kAltoCubierta + 0.15f, -1.2f, 1.0f, kAltoCubierta + 1.0f, 1.1f)};
    for (float x : {-1.05f, 0.9f}) {
        for (float z : {-0.9f, 0.6f}) {
            cuerpo.push_back(Caja(x, 0.0f, z, x + 0.15f, 0.6f, z + 0.3f));
        }
    }
    // The ramp in the bone's frame: upright above the hinge, dropping forward when lowered.
    const std::vector<TCaja> rampa = {Caja(-0.8f, 0.0f, 0.0f, 0.8f, 1.6f, 0.1f)};
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.huesos = Esqueleto(huesos);
    pba::TObjetoPBA maquina = ObjetoRigido(
        "maquina", {SubmallaRigida(cuerpo, m.color, kMaterialAjedrez)});
    modelo.objetos.push_back(std::move(maquina));
    modelo.objetos.push_back(ObjetoRigido(
        "rampa", {SubmallaRigida(rampa, Sombrear(m.color, 0.8f), kMaterialLiso)}));
    modelo.objetos.push_back(ObjetoRigido(
        "maquina_rota", {SubmallaRigida({Caja(-1.0f, 0.0f, -1.2f, 1.0f, 1.2f, 1.2f)},
                                        Sombrear(m.color, 0.5f), kMaterialAjedrez)}));
    modelo.animaciones = Animar(m.animaciones, huesos, GestoTorreAsalto);
    return modelo;
}

// The cart rocks on its wheels as it rolls, pitches forward as its horses pull up, and tips over
// onto its side when it is lost.
inline TMovimiento GestoCarro(const std::string& animacion, const std::string&) {
    if (Empieza(animacion, "ANDAR") || Empieza(animacion, "CORRER")) {
        return {ECurva::Oscila, {0, 0, 1}, 0.03f, {}};
    }
    if (Empieza(animacion, "FRENAR")) {
        return {ECurva::Golpe, {1, 0, 0}, 0.08f, {}};
    }
    if (animacion == "MORIR") {
        return {ECurva::Rampa, {0, 0, 1}, kPi / 2.0f, {}};
    }
    return {};
}

// The supply cart: a bed on two wheels with its load and, ahead (+z), the shafts between its
// two horses.
inline pba::TModeloPBA Carro(const TModeloMuestra& m) {
    const std::vector<THuesoMuestra> huesos = {{"maquina", -1, {0.0f, 0.0f, 0.0f}, {}}};
    const std::vector<TCaja> cuerpo = {
        Caja(-0.7f, 0.5f, -1.0f, 0.7f, 0.65f, 0.9f),        // the bed
        Caja(-0.6f, 0.65f, -0.9f, 0.6f, 1.3f, 0.7f),        // the load
        Caja(-0.85f, 0.0f, -0.35f, -0.72f, 0.8f, 0.35f),    // the wheels
        Caja(0.72f, 0.0f, -0.35f, 0.85f, 0.8f, 0.35f),
        Caja(-0.1f, 0.5f, 0.9f, -0.04f, 0.58f, 2.6f),       // the shafts
        Caja(0.04f, 0.5f, 0.9f, 0.1f, 0.58f, 2.6f)};
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.huesos = Esqueleto(huesos);
    modelo.objetos.push_back(
        ObjetoRigido("maquina", {SubmallaRigida(cuerpo, m.color, kMaterialAjedrez)}));
    modelo.objetos.push_back(ObjetoRigido(
        "maquina_rota", {SubmallaRigida({Caja(-0.8f, 0.0f, -1.0f, 0.8f, 0.4f, 1.0f)},
                                        Sombrear(m.color, 0.5f), kMaterialAjedrez)}));
    modelo.animaciones = Animar(m.animaciones, huesos, GestoCarro);
    return modelo;
}

// A palisade of side s: a square ring of upright logs, every other one a shade darker and a
// little shorter, so the stakes read as wood rather than as one block.
inline std::vector<pba::TSubmallaPBA> Empalizada(float s) {
    constexpr uint32_t kMadera = 0xFF8A5A30;
    constexpr float kTronco = 0.22f;
    constexpr float kPaso = 0.25f;
    const float medio = 0.5f * s;
    const int troncos = int(s / kPaso);
    std::vector<TCaja> claros;
    std::vector<TCaja> oscuros;
    for (int i = 0; i < troncos; i++) {
        const float a = -medio + float(i) * kPaso;
        const bool oscuro = i % 2 == 1;
        const float alto = (oscuro ? 0.62f : 0.7f) * s;
        std::vector<TCaja>& lado = oscuro ? oscuros : claros;
        // One log on each side of the square, turning round it.
        lado.push_back(Caja(a, 0.0f, -medio, a + kTronco, alto, -medio + kTronco));
        lado.push_back(Caja(medio - kTronco, 0.0f, a, medio, alto, a + kTronco));
        lado.push_back(Caja(-a - kTronco, 0.0f, medio - kTronco, -a, alto, medio));
        lado.push_back(Caja(-medio, 0.0f, -a - kTronco, -medio + kTronco, alto, -a));
    }
    return {SubmallaRigida(claros, kMadera, kMaterialAjedrez),
            SubmallaRigida(oscuros, Sombrear(kMadera, 0.75f), kMaterialAjedrez)};
}

// Structures, impacts and projectiles: a box per mesh, lower for the broken and ruined ones; the
// palisade's mesh is its ring of logs.
inline pba::TModeloPBA Estructura(const TModeloMuestra& m) {
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    for (const char* nombre : m.objetos) {
        const std::string n = nombre;
        if (m.tamano <= 0.0f) {
            modelo.objetos.push_back(ObjetoRigido(nombre, {}));
            continue;
        }
        const bool roto = Contiene(n, "rot") || Contiene(n, "quemad") || Contiene(n, "hojas_");
        const bool ruina = Contiene(n, "ruina") || Contiene(n, "resto") || Contiene(n, "derrumbe") ||
                           n == "hueco";
        const float s = m.tamano;
        if (n == "empalizada") {
            modelo.objetos.push_back(ObjetoRigido(nombre, Empalizada(s)));
            continue;
        }
        const float alto = ruina ? 0.15f * s : roto ? 0.5f * s : 0.8f * s;
        const uint32_t color = ruina || roto ? Sombrear(m.color, 0.6f) : m.color;
        modelo.objetos.push_back(ObjetoRigido(
            nombre, {SubmallaRigida({Caja(-0.5f * s, 0.0f, -0.4f * s, 0.5f * s, alto, 0.4f * s)},
                                    color, kMaterialAjedrez)}));
    }
    // The boxes do not move: an animation gives only its name and length.
    for (const TAnimacionMuestra& a : m.animaciones) {
        modelo.animaciones.push_back(pba::TAnimacionPBA{a.nombre, a.duracion, {}, {}});
    }
    return modelo;
}

// The fort's gate, as tall as the wall it closes: a lintel on two posts over the two cells, the
// leaves between them; broken, the leaves hang low; gone, only the lintel and posts remain.
inline pba::TModeloPBA PuertaFortaleza(const TModeloMuestra& m) {
    constexpr float kLintel = kLintelPuerta;
    constexpr float a = kMitadAnchoPuerta;
    constexpr float l = kMitadLargoPuerta;
    const std::vector<TCaja> marco = {Caja(-a, kLintel, -1.1f, a, kCimaPuerta, 1.1f),
                                      Caja(-a, 0.0f, -l, a, kLintel, -0.95f),
                                      Caja(-a, 0.0f, 0.95f, a, kLintel, l)};
    const auto conHojas = [&](float alto) {
        std::vector<TCaja> cajas = marco;
        cajas.push_back(Caja(-0.15f, 0.0f, -0.95f, 0.15f, alto, -0.02f));
        cajas.push_back(Caja(-0.15f, 0.0f, 0.02f, 0.15f, alto, 0.95f));
        return cajas;
    };
    const uint32_t marcoColor = 0xFF807060;
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.objetos.push_back(ObjetoRigido(
        "hojas", {SubmallaRigida(conHojas(kLintel), m.color, kMaterialAjedrez)}));
    modelo.objetos.push_back(ObjetoRigido(
        "hojas_rotas", {SubmallaRigida(conHojas(1.2f), Sombrear(m.color, 0.6f), kMaterialAjedrez)}));
    modelo.objetos.push_back(
        ObjetoRigido("hueco", {SubmallaRigida(marco, marcoColor, kMaterialAjedrez)}));
    for (const TAnimacionMuestra& a : m.animaciones) {
        modelo.animaciones.push_back(pba::TAnimacionPBA{a.nombre, a.duracion, {}, {}});
    }
    return modelo;
}

// The gate's roof, placed where the gate is: eaves a little beyond the gate's frame on the
// lintel's top, and a ridge along the wall; fallen in, low broken boards lie on the lintel.
inline pba::TModeloPBA TejadoPuerta(const TModeloMuestra& m) {
    constexpr float y = kCimaPuerta;
    constexpr float a = kMitadAnchoPuerta + 0.15f;
    constexpr float l = kMitadLargoPuerta + 0.1f;
    const std::vector<TCaja> tejado = {Caja(-a, y, -l, a, y + 0.15f, l),
                                       Caja(-0.45f, y + 0.15f, -l, 0.45f, y + 0.35f, l),
                                       Caja(-0.2f, y + 0.35f, -l, 0.2f, y + 0.55f, l)};
    const std::vector<TCaja> roto = {Caja(-a, y, -l, a, y + 0.1f, -0.2f),
                                     Caja(-0.4f, y, 0.3f, 0.5f, y + 0.12f, l)};
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.objetos.push_back(
        ObjetoRigido("tejado", {SubmallaRigida(tejado, m.color, kMaterialAjedrez)}));
    modelo.objetos.push_back(ObjetoRigido(
        "tejado_roto", {SubmallaRigida(roto, Sombrear(m.color, 0.6f), kMaterialAjedrez)}));
    return modelo;
}

// Meshes animated by vertex tracks -------------------------------------------------------------

// A kind-3 mesh's vertices at the frames of a track, quantised between the corners of all of them.
inline pba::TPistaVerticesPBA PistaVertices(int32_t objeto,
                                            const std::vector<std::vector<TVector3>>& frames,
                                            const std::vector<int32_t>& numeros) {
    pba::TPistaVerticesPBA pista;
    pista.objeto = objeto;
    pista.numVertices = int32_t(frames[0].size());
    pista.numerosFrame = numeros;
    pista.minimo = pista.maximo = frames[0][0];
    for (const auto& frame : frames) {
        for (const TVector3& p : frame) {
            pista.minimo = CrearVector3(std::fmin(pista.minimo.x, p.x), std::fmin(pista.minimo.y, p.y),
                                        std::fmin(pista.minimo.z, p.z));
            pista.maximo = CrearVector3(std::fmax(pista.maximo.x, p.x), std::fmax(pista.maximo.y, p.y),
                                        std::fmax(pista.maximo.z, p.z));
        }
    }
    const auto byte = [](float valor, float minimo, float maximo) {
        return maximo > minimo ? uint8_t(std::lround((valor - minimo) / (maximo - minimo) * 255.0f))
                               : uint8_t(0);
    };
    for (const auto& frame : frames) {
        for (const TVector3& p : frame) {
            pista.bytes.push_back(byte(p.x, pista.minimo.x, pista.maximo.x));
            pista.bytes.push_back(byte(p.y, pista.minimo.y, pista.maximo.y));
            pista.bytes.push_back(byte(p.z, pista.minimo.z, pista.maximo.z));
        }
    }
    return pista;
}

// A cloth of columns x rows quads in the plane z = 0 hanging from x = 0 to x = ancho; both sides.
struct TTela {
    int32_t columnas = 6;
    int32_t filas = 3;
    float ancho = 1.0f;
    float alto = 0.6f;
    TVector3 origen;
};

inline std::vector<TVector3> PosicionesTela(const TTela& tela, float fase, float amplitud) {
    std::vector<TVector3> puntos;
    for (int32_t f = 0; f <= tela.filas; f++) {
        for (int32_t c = 0; c <= tela.columnas; c++) {
            const float x = tela.ancho * float(c) / float(tela.columnas);
            const float ola = amplitud * (x / tela.ancho) * std::sin(fase + 4.0f * x / tela.ancho);
            puntos.push_back(CrearVector3(tela.origen.x + x,
                                          tela.origen.y - tela.alto * float(f) / float(tela.filas),
                                          tela.origen.z + ola));
        }
    }
    return puntos;
}

inline void AnyadirTela(const TTela& tela, uint32_t color, pba::TObjetoPBA* objeto,
                        pba::TSubmallaPBA* submalla) {
    const uint16_t base = uint16_t(objeto->vertices.size());
    const std::vector<TVector3> puntos = PosicionesTela(tela, 0.0f, 0.0f);
    for (size_t i = 0; i < puntos.size(); i++) {
        const float u = float(i % size_t(tela.columnas + 1)) / float(tela.columnas);
        const float v = float(i / size_t(tela.columnas + 1)) / float(tela.filas);
        const TVector3& p = puntos[i];
        objeto->vertices.push_back(TVerticeModelo{p.x, p.y, p.z, 0, 0, -1, color, u, v});
    }
    const int32_t fila = tela.columnas + 1;
    for (int32_t f = 0; f < tela.filas; f++) {
        for (int32_t c = 0; c < tela.columnas; c++) {
            const uint16_t a = uint16_t(base + f * fila + c);
            const uint16_t b = uint16_t(a + 1), d = uint16_t(a + fila), e = uint16_t(d + 1);
            for (uint16_t i : {a, b, e, a, e, d, a, e, b, a, d, e}) {
                submalla->indices.push_back(uint16_t(i - base));
            }
        }
    }
    submalla->numVertices = int32_t(puntos.size());
}

// The vertex track of one animated object over an animation: its points at the start, every
// quarter and the end, from the fraction played (0 to 1).
template <class FPuntos>
pba::TAnimacionPBA AnimacionVertices(const TAnimacionMuestra& a, int32_t objeto, FPuntos puntos) {
    std::vector<std::vector<TVector3>> frames;
    std::vector<int32_t> numeros;
    for (int i = 0; i <= kCuartos; i++) {
        frames.push_back(puntos(float(i) / float(kCuartos)));
        numeros.push_back(a.duracion * i / kCuartos);
    }
    pba::TAnimacionPBA animacion{a.nombre, a.duracion, {}, {}};
    animacion.pistasVertices.push_back(PistaVertices(objeto, frames, numeros));
    return animacion;
}

// An animated object of plain boxes in one colour, shaded by each face's light; reposo gets its
// vertices' rest positions, which the animations move.
inline pba::TObjetoPBA ObjetoCajasAnimado(const char* nombre, const std::vector<TCaja>& cajas,
                                          uint32_t color, std::vector<TVector3>* reposo) {
    pba::TObjetoPBA objeto;
    objeto.tipo = kMallaAnimada;
    objeto.nombre = nombre;
    pba::TSubmallaPBA submalla;
    submalla.material = kMaterialLiso;
    int32_t n = 0;
    const auto vertice = [&](const TVector3& p, const TVector3& normal, float u, float v) {
        objeto.vertices.push_back(TVerticeModelo{p.x, p.y, p.z, normal.x, normal.y, normal.z,
                                                 Sombrear(color, Luz(normal)), u, v});
    };
    for (const TCaja& caja : cajas) {
        AnyadirCaja(caja, vertice, &submalla.indices, &n);
    }
    submalla.numVertices = n;
    objeto.submallas.push_back(submalla);
    for (const TVerticeModelo& v : objeto.vertices) {
        reposo->push_back(CrearVector3(v.x, v.y, v.z));
    }
    return objeto;
}

// Frames of a waving cloth over an animation.
inline pba::TAnimacionPBA AnimacionTela(const TAnimacionMuestra& a, int32_t objeto,
                                        const std::vector<TTela>& telas) {
    return AnimacionVertices(a, objeto, [&](float t) {
        std::vector<TVector3> frame;
        for (const TTela& tela : telas) {
            const std::vector<TVector3> puntos = PosicionesTela(tela, 2.0f * kPi * t, 0.15f);
            frame.insert(frame.end(), puntos.begin(), puntos.end());
        }
        return frame;
    });
}

inline pba::TObjetoPBA ObjetoTela(const char* nombre, const std::vector<TTela>& telas,
                                  const std::vector<uint32_t>& colores) {
    pba::TObjetoPBA objeto;
    objeto.tipo = kMallaAnimada;
    objeto.nombre = nombre;
    std::vector<TVector3> puntos;
    for (size_t i = 0; i < telas.size(); i++) {
        pba::TSubmallaPBA submalla;
        submalla.material = kMaterialTela;
        submalla.tipoMaterial = kTipoMaterialAlfaTest;
        AnyadirTela(telas[i], colores[i], &objeto, &submalla);
        objeto.submallas.push_back(std::move(submalla));
    }
    for (const TVerticeModelo& v : objeto.vertices) {
        puntos.push_back(CrearVector3(v.x, v.y, v.z));
    }
    objeto.centro = CrearVector3(0.5f, 1.5f, 0.0f);
    objeto.radio = RadioCuadrado(objeto.centro, puntos) + 0.1f;
    return objeto;
}

inline pba::TModeloPBA Pendon(const TModeloMuestra& m) {
    const std::vector<TTela> telas = {{6, 3, 1.0f, 0.6f, {0.0f, 2.0f, 0.0f}}};
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.objetos.push_back(ObjetoTela("pendon", telas, {m.color}));
    for (const TAnimacionMuestra& a : kAnimacionesPendon) {
        modelo.animaciones.push_back(AnimacionTela(a, 0, telas));
    }
    return modelo;
}

inline pba::TModeloPBA Bandera(const TModeloMuestra& m) {
    const std::vector<TTela> telas = {{3, 3, 0.5f, 0.6f, {0.05f, 2.4f, 0.0f}},
                                      {3, 3, 0.5f, 0.6f, {0.55f, 2.4f, 0.0f}}};
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.objetos.push_back(ObjetoRigido(
        "mastil",
        {SubmallaRigida({Caja(-0.05f, 0.0f, -0.05f, 0.05f, 2.5f, 0.05f)}, kColorMadera,
                        kMaterialLiso)}));
    modelo.objetos.push_back(ObjetoTela("bandera", telas, {m.color, 0xFFE0E0E0}));
    for (const TAnimacionMuestra& a : kAnimacionesPendon) {
        modelo.animaciones.push_back(AnimacionTela(a, 1, telas));
    }
    return modelo;
}

// The bird: a body and two wings, which flap while it flies and fold when it rests.
inline std::vector<TVector3> PosicionesPajaro(const std::vector<TVector3>& reposo, float alas,
                                              float caida) {
    std::vector<TVector3> puntos = reposo;
    for (TVector3& p : puntos) {
        const float envergadura = std::fabs(p.x) > 0.07f ? (std::fabs(p.x) - 0.07f) : 0.0f;
        p.y += envergadura * alas - caida;
    }
    return puntos;
}

inline pba::TModeloPBA Pajaro(const TModeloMuestra& m) {
    std::vector<TVector3> reposo;
    pba::TObjetoPBA objeto = ObjetoCajasAnimado("cuerpo",
                                                {Caja(-0.06f, 0.3f, -0.15f, 0.06f, 0.4f, 0.15f),
                                                 Caja(-0.4f, 0.37f, -0.08f, -0.06f, 0.39f, 0.08f),
                                                 Caja(0.06f, 0.37f, -0.08f, 0.4f, 0.39f, 0.08f)},
                                                m.color, &reposo);
    objeto.centro = CrearVector3(0.0f, 0.35f, 0.0f);
    objeto.radio = RadioCuadrado(objeto.centro, reposo) + 0.2f;
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.objetos.push_back(objeto);
    for (const TAnimacionMuestra& a : kAnimacionesPajaro) {
        const std::string nombre = a.nombre;
        const bool vuela = nombre == "VOLAR" || nombre == "DESPEGAR";
        const bool muere = nombre == "MORIR";
        modelo.animaciones.push_back(AnimacionVertices(a, 0, [&](float t) {
            const float alas = vuela ? std::sin(2.0f * kPi * t) : 0.0f;
            return PosicionesPajaro(reposo, alas, muere ? 0.3f * t : 0.0f);
        }));
    }
    return modelo;
}

// A notice marker: a flat square that grows in (its first animation) and then pulses (its
// second, which loops).
inline const Animaciones kAnimacionesMarcador = {{"APARECER", 660}, {"LATIR", 990}};

inline std::vector<TVector3> PosicionesMarcador(const std::vector<TVector3>& reposo, float escala) {
    std::vector<TVector3> puntos = reposo;
    for (TVector3& p : puntos) {
        p.x *= escala;
        p.z *= escala;
    }
    return puntos;
}

inline pba::TModeloPBA Marcador(const TModeloMuestra& m) {
    const float lado = 0.5f * m.tamano;
    std::vector<TVector3> reposo;
    pba::TObjetoPBA objeto = ObjetoCajasAnimado(
        "marcador", {Caja(-lado, 0.0f, -lado, lado, 0.05f, lado)}, m.color, &reposo);
    objeto.centro = CrearVector3(0.0f, 0.0f, 0.0f);
    objeto.radio = RadioCuadrado(objeto.centro, reposo) * 2.0f + 0.1f;
    pba::TModeloPBA modelo;
    modelo.nombre = m.nombre;
    modelo.materiales = Materiales();
    modelo.objetos.push_back(objeto);
    for (const TAnimacionMuestra& a : kAnimacionesMarcador) {
        const bool aparece = std::string(a.nombre) == "APARECER";
        modelo.animaciones.push_back(AnimacionVertices(a, 0, [&](float t) {
            const float escala = aparece ? 0.2f + 0.8f * t : 1.0f + 0.3f * std::sin(kPi * t);
            return PosicionesMarcador(reposo, escala);
        }));
    }
    return modelo;
}

inline pba::TModeloPBA Construir(const TModeloMuestra& m) {
    switch (m.forma) {
        case EForma::Soldado: return Soldado(m);
        case EForma::Jinete: return Jinete(m);
        case EForma::Maquina: return Maquina(m);
        case EForma::Cuadrupedo: return Cuadrupedo(m);
        case EForma::Pajaro: return Pajaro(m);
        case EForma::Pendon: return Pendon(m);
        case EForma::Bandera: return Bandera(m);
        case EForma::Marcador: return Marcador(m);
        case EForma::Puerta: return PuertaFortaleza(m);
        case EForma::Tejado: return TejadoPuerta(m);
        case EForma::Escala: return Escala(m);
        case EForma::EscalaMuro: return EscalaMuro(m);
        case EForma::TorreAsalto: return TorreAsalto(m);
        case EForma::Carro: return Carro(m);
        default: return Estructura(m);
    }
}

// Textures -------------------------------------------------------------------------------------

struct TTexturaMuestra {
    std::string material;
    int32_t bits;
    bool ajedrez = false;  // squares of two pixels, the dark ones 0xB0/0xFF of the light ones
    resultados::TColor color = {0xFF, 0xFF, 0xFF};  // the light squares' or the flat colour
};
// A light checker, flat white, a cloth, and the tunics' checkers in the player colours.
inline std::vector<TTexturaMuestra> Texturas() {
    std::vector<TTexturaMuestra> texturas = {
        {"ajedrez.tga", 24, true}, {"liso.tga", 24}, {"tela_AT.tga", 32}};
    for (int32_t color = 0; color < kColoresJugador; color++) {
        texturas.push_back({TexturaJugador(color), 24, true, resultados::kColores[color]});
    }
    return texturas;
}
inline const std::vector<TTexturaMuestra> kTexturas = Texturas();
constexpr int32_t kLadoTextura = 8;

// The pixels of a sample texture, blue, green and red: checker or flat, a cloth's corners cut out
// by alpha.
inline std::vector<uint8_t> PixelesTextura(const TTexturaMuestra& textura) {
    std::vector<uint8_t> pixeles;
    const auto canal = [](uint8_t valor, int luz) { return uint8_t(valor * luz / 0xFF); };
    for (int32_t y = 0; y < kLadoTextura; y++) {
        for (int32_t x = 0; x < kLadoTextura; x++) {
            const bool oscuro = textura.ajedrez && (x / 2 + y / 2) % 2 == 1;
            const int luz = oscuro ? 0xB0 : 0xFF;
            const resultados::TColor& c = textura.color;
            pixeles.insert(pixeles.end(), {canal(c.b, luz), canal(c.g, luz), canal(c.r, luz)});
            if (textura.bits == 32) {
                const bool esquina = (x == 0 || x == kLadoTextura - 1) &&
                                     (y == 0 || y == kLadoTextura - 1);
                pixeles.push_back(esquina ? 0x00 : 0xFF);
            }
        }
    }
    return pixeles;
}

inline bool EscribirFichero(const std::filesystem::path& ruta, const std::vector<uint8_t>& bytes,
                            std::string& error) {
    std::ofstream salida(ruta, std::ios::binary | std::ios::trunc);
    salida.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!salida) {
        error = "no se pudo escribir " + ruta.string();
        return false;
    }
    return true;
}

// Writes every sample model and texture under the data root.
inline bool GenerarModelos(const std::filesystem::path& raiz, std::string& error) {
    const std::filesystem::path carpeta = raiz / kCarpetaModelos;
    std::error_code codigo;
    std::filesystem::create_directories(carpeta / kCarpetaTexturas, codigo);
    if (codigo) {
        error = "no se pudo crear " + carpeta.string();
        return false;
    }
    for (const TModeloMuestra& m : Modelos()) {
        if (!EscribirFichero(carpeta / (std::string(m.nombre) + ".pba"),
                             pba::EscribirPBA(Construir(m)), error)) {
            return false;
        }
    }
    for (const TTexturaMuestra& t : kTexturas) {
        const auto bytes =
            pba::EscribirPTX(kLadoTextura, kLadoTextura, t.bits, PixelesTextura(t));
        if (!EscribirFichero(carpeta / kCarpetaTexturas / (t.material + ".ptx"),
                             bytes, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace modelos_muestra
