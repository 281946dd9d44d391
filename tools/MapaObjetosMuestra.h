#pragma once
// The sample mission's decoration: the models under "OBJMAPA\" (a tree whose trunk is opaque,
// whose crown is blended and whose foot is a ground overlay; a rock; the cart; the hut; the well;
// a bush that sways; the fort's wall pieces and towers) with their textures under "OBJMAPA\TEXTURAS\", and each map's
// object map "Mapas\<map>\<map>.mob" ("MOB", version 1): trees over the forest, the rocks, cart,
// hut and well where the obstacles file puts them, bushes as fixed objects swaying in the wind,
// the fort's walls and towers on the logic map's wall cells.
// Every number comes from the tables here, so every run writes the same bytes.
//
// Header only, so the generator, the tests and the fuzz seeds share it.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ModelosMuestra.h"
#include "TerrenoMuestra.h"

namespace mapa_objetos_muestra {

constexpr const char* kCarpetaObjetos = "OBJMAPA";
constexpr const char* kFicheroMapaObjetos = "Mapas\\Romanos01\\Romanos01.mob";

// Entry flags of the object map.
constexpr int32_t kSinSombra = 0x1;
constexpr int32_t kFijo = 0x2;
// Material kinds: opaque, blended by alpha, ground overlay.
constexpr int32_t kTipoOpaco = 0;
constexpr int32_t kTipoMezclado = 1;
constexpr int32_t kTipoSuelo = 3;

struct TEntradaMapaObjetos {
    int32_t flags = 0;
    std::string modelo;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float angulo = 0.0f;
    float balanceo = 0.0f;
};

// The file's bytes: without a header when the version is below 0, else "MOB" and the version;
// version 1 entries carry their sway.
inline std::vector<uint8_t> BytesMapaObjetos(const std::vector<TEntradaMapaObjetos>& entradas,
                                             int32_t version) {
    std::vector<uint8_t> bytes;
    auto poner = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    if (version >= 0) {
        poner("MOB", 3);
        bytes.push_back(uint8_t(version));
    }
    const int32_t n = int32_t(entradas.size());
    poner(&n, 4);
    for (const TEntradaMapaObjetos& e : entradas) {
        char nombre[64] = {};
        std::strncpy(nombre, e.modelo.c_str(), sizeof nombre - 1);
        poner(&e.flags, 4);
        poner(nombre, sizeof nombre);
        for (float f : {e.x, e.y, e.z, e.angulo}) {
            poner(&f, 4);
        }
        if (version >= 1) {
            poner(&e.balanceo, 4);
        }
    }
    return bytes;
}

using modelos_muestra::Caja;
using modelos_muestra::ObjetoRigido;
using modelos_muestra::SubmallaRigida;

inline pba::TSubmallaPBA Submalla(const std::vector<modelos_muestra::TCaja>& cajas, uint32_t color,
                                  int32_t material, int32_t tipo) {
    pba::TSubmallaPBA s = SubmallaRigida(cajas, color, material);
    s.tipoMaterial = tipo;
    return s;
}

// A flat square on the ground, seen from above.
inline pba::TSubmallaPBA Suelo(float lado, uint32_t color, int32_t material) {
    pba::TSubmallaPBA s;
    s.material = material;
    s.tipoMaterial = kTipoSuelo;
    const float h = lado / 2;
    s.vertices = {{-h, 0.02f, h, 0, 1, 0, color, 0, 0},
                  {h, 0.02f, h, 0, 1, 0, color, 1, 0},
                  {h, 0.02f, -h, 0, 1, 0, color, 1, 1},
                  {-h, 0.02f, -h, 0, 1, 0, color, 0, 1}};
    s.indices = {0, 1, 2, 0, 2, 3};
    return s;
}

inline pba::TModeloPBA Modelo(const char* nombre, std::vector<pba::TSubmallaPBA> submallas) {
    pba::TModeloPBA modelo;
    modelo.nombre = nombre;
    modelo.materiales = modelos_muestra::Materiales();
    modelo.objetos.push_back(ObjetoRigido(nombre, std::move(submallas)));
    return modelo;
}

// One cell of the fort's wall: stone up to the walkway, merlons on both edges above it, so the
// soldiers on the walkway stand between them.
inline std::vector<modelos_muestra::TCaja> CajasMuralla() {
    const float h = escenario_muestra::kAltoMuralla;
    return {Caja(-0.5f, 0, -0.5f, 0.5f, h, 0.5f), Caja(-0.5f, h, -0.5f, -0.3f, h + 0.6f, -0.1f),
            Caja(0.3f, h, -0.5f, 0.5f, h + 0.6f, -0.1f), Caja(-0.5f, h, 0.1f, -0.3f, h + 0.6f, 0.5f),
            Caja(0.3f, h, 0.1f, 0.5f, h + 0.6f, 0.5f)};
}

// A tower over a corner of the wall or beside the gate: taller than the walkway so the fort's
// outline reads from afar.
inline std::vector<modelos_muestra::TCaja> CajasTorreMuralla() {
    const float h = escenario_muestra::kAltoMuralla + 1.6f;
    return {Caja(-0.8f, 0, -0.8f, 0.8f, h, 0.8f), Caja(-0.9f, h, -0.9f, 0.9f, h + 0.3f, 0.9f),
            Caja(-0.9f, h + 0.3f, -0.9f, -0.5f, h + 0.8f, -0.5f),
            Caja(0.5f, h + 0.3f, -0.9f, 0.9f, h + 0.8f, -0.5f),
            Caja(-0.9f, h + 0.3f, 0.5f, -0.5f, h + 0.8f, 0.9f),
            Caja(0.5f, h + 0.3f, 0.5f, 0.9f, h + 0.8f, 0.9f)};
}

struct TModeloDecorado {
    const char* nombre;
    pba::TModeloPBA modelo;
};

inline std::vector<TModeloDecorado> ModelosDecorado() {
    using modelos_muestra::kMaterialAjedrez;
    using modelos_muestra::kMaterialLiso;
    using modelos_muestra::kMaterialTela;
    return {
        {"arbol", Modelo("arbol", {Submalla({Caja(-0.15f, 0, -0.15f, 0.15f, 1.6f, 0.15f)},
                                            0xFF6B4A2B, kMaterialLiso, kTipoOpaco),
                                   Submalla({Caja(-0.9f, 1.2f, -0.9f, 0.9f, 2.8f, 0.9f)},
                                            0xC0307A30, kMaterialTela, kTipoMezclado),
                                   Suelo(2.2f, 0x80203020, kMaterialLiso)})},
        {"roca", Modelo("roca", {Submalla({Caja(-0.6f, 0, -0.5f, 0.6f, 0.7f, 0.5f)}, 0xFF808080,
                                          kMaterialAjedrez, kTipoOpaco)})},
        {"carro", Modelo("carro", {Submalla({Caja(-0.8f, 0.3f, -0.6f, 0.8f, 0.9f, 0.6f),
                                             Caja(-0.8f, 0, -0.65f, -0.5f, 0.4f, 0.65f),
                                             Caja(0.5f, 0, -0.65f, 0.8f, 0.4f, 0.65f)},
                                            0xFF8A6A3A, kMaterialLiso, kTipoOpaco)})},
        {"choza", Modelo("choza", {Submalla({Caja(-1.1f, 0, -0.75f, 1.1f, 1.3f, 0.75f)},
                                            0xFFA08060, kMaterialAjedrez, kTipoOpaco),
                                   Submalla({Caja(-1.3f, 1.3f, -0.95f, 1.3f, 1.9f, 0.95f)},
                                            0xFF705030, kMaterialLiso, kTipoOpaco)})},
        {"pozo", Modelo("pozo", {Submalla({Caja(-0.6f, 0, -0.6f, 0.6f, 0.6f, 0.6f),
                                           Caja(-0.6f, 0.6f, -0.05f, -0.5f, 1.4f, 0.05f),
                                           Caja(0.5f, 0.6f, -0.05f, 0.6f, 1.4f, 0.05f)},
                                          0xFF909098, kMaterialAjedrez, kTipoOpaco)})},
        {"arbusto", Modelo("arbusto", {Submalla({Caja(-0.4f, 0, -0.4f, 0.4f, 0.7f, 0.4f)},
                                                0xFF3C7A2C, kMaterialLiso, kTipoOpaco)})},
        {"muralla", Modelo("muralla", {Submalla(CajasMuralla(), 0xFF9A9080, kMaterialAjedrez,
                                                kTipoOpaco)})},
        {"torre_muralla", Modelo("torre_muralla", {Submalla(CajasTorreMuralla(), 0xFF8A8070,
                                                            kMaterialAjedrez, kTipoOpaco)})},
    };
}

// On a map's ground.
inline TEntradaMapaObjetos En(const escenario_muestra::TMapaMuestra& m, int32_t flags,
                              const char* modelo, float x, float z, float angulo,
                              float balanceo = 0.0f) {
    return {flags, modelo, x, escenario_muestra::AlturaMuestra(m, x, z), z, angulo, balanceo};
}

// The fort's wall cells, where the logic map puts them: a tower at each corner and on each side
// of the gate, a piece of wall on every other wall cell; the gate's cells are the gate's own.
inline bool EsTorreMuralla(const escenario_muestra::TFuerteMuestra& f, int32_t x, int32_t z) {
    const bool esquina = (x == f.x0 || x == f.x1) && (z == f.z0 || z == f.z1);
    const bool juntoPuerta = x == f.x0 && (z == f.puertaZ0 - 1 || z == f.puertaZ1 + 1);
    return esquina || juntoPuerta;
}

inline void AnyadirMurallas(const escenario_muestra::TMapaMuestra& m,
                            std::vector<TEntradaMapaObjetos>* e) {
    const escenario_muestra::TFuerteMuestra& f = m.fuerte;
    for (int32_t z = f.z0; z <= f.z1; z++) {
        for (int32_t x = f.x0; x <= f.x1; x++) {
            const bool muro = x == f.x0 || x == f.x1 || z == f.z0 || z == f.z1;
            const bool puerta = x == f.x0 && z >= f.puertaZ0 && z <= f.puertaZ1;
            if (!muro || puerta) {
                continue;
            }
            e->push_back(En(m, 0, EsTorreMuralla(f, x, z) ? "torre_muralla" : "muralla",
                            float(x) + 0.5f, float(z) + 0.5f, 0.0f));
        }
    }
}

inline std::vector<TEntradaMapaObjetos> Entradas(const escenario_muestra::TMapaMuestra& m) {
    std::vector<TEntradaMapaObjetos> e;
    for (const escenario_muestra::TDecoradoMuestra& d : m.decorados) {
        e.push_back(En(m, d.flags, d.modelo, d.x, d.z, d.angulo, d.balanceo));
    }
    AnyadirMurallas(m, &e);
    return e;
}
inline std::vector<TEntradaMapaObjetos> EntradasMuestra() {
    return Entradas(escenario_muestra::MapaRomanos01());
}

// Writes the decoration models, their textures and the object map under the data root.
inline bool GenerarMapaObjetos(const std::filesystem::path& raiz, std::string& error) {
    const std::filesystem::path carpeta = raiz / kCarpetaObjetos;
    std::error_code codigo;
    std::filesystem::create_directories(carpeta / modelos_muestra::kCarpetaTexturas, codigo);
    if (codigo) {
        error = "no se pudo crear " + carpeta.string();
        return false;
    }
    for (const TModeloDecorado& m : ModelosDecorado()) {
        if (!modelos_muestra::EscribirFichero(carpeta / (std::string(m.nombre) + ".pba"),
                                              pba::EscribirPBA(m.modelo), error)) {
            return false;
        }
    }
    for (const modelos_muestra::TTexturaMuestra& t : modelos_muestra::kTexturas) {
        const auto bytes = pba::EscribirPTX(modelos_muestra::kLadoTextura,
                                            modelos_muestra::kLadoTextura, t.bits,
                                            modelos_muestra::PixelesTextura(t));
        if (!modelos_muestra::EscribirFichero(
                carpeta / modelos_muestra::kCarpetaTexturas / (std::string(t.material) + ".ptx"),
                bytes, error)) {
            return false;
        }
    }
    for (const escenario_muestra::TMapaMuestra* m : escenario_muestra::MapasMuestra()) {
        const std::filesystem::path mapa = escenario_muestra::RutaBajo(raiz, m->Fichero(".mob"));
        std::filesystem::create_directories(mapa.parent_path(), codigo);
        if (!modelos_muestra::EscribirFichero(mapa, BytesMapaObjetos(Entradas(*m), 1), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace mapa_objetos_muestra
