#pragma once
// A model: everything one .pba file holds — a skeleton, materials with their textures, meshes of
// five kinds and animations of bones and vertices — with its name lookups and queries. The
// visual scenery loads one per file and every graphic object that shows it shares it.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Cuaternion.h"
#include "base/TablaHash.h"
#include "base/Vector3.h"
#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/NombreModelo.h"
#include "engine3d/models/PistasAnimacion.h"

class CCacheTexturas;
class CFichero;
class CGestorTexturasFuego;
class CRenderDevice;
class CTerrenoVisual;
class CTextura;
struct TTransformacion;
namespace plat {
class GfxSystem;
}

// Load flags.
constexpr int32_t kCargaObjetosFijos = 0x1;  // rigid meshes become fixed ones (kind 5)
constexpr int32_t kCargaOscurecidas = 0x2;   // rigid meshes get a darkened copy of their vertices
constexpr int32_t kCargaPrimeroSM = 0x4;     // try "<name>_SM.pba" first

// The model chunk's identifier.
constexpr uint16_t kBloqueModelo = 0x0301;
// Versions below this have no variant lists in rigid and bone-skin sub-meshes.
constexpr int32_t kVersionVariantes = 2;

constexpr int kTamRutaModelo = 256;

// A bone: its rest pose in model space; a parent always comes before its children.
struct THueso {
    TNombrePBA nombre;
    int32_t padre = -1;
    TCuaternion rotacion;
    TVector3 posicion;
};

struct TObjetoModelo {
    int32_t tipo = 0;
    std::unique_ptr<TMallaModelo> malla;
};

class CModelo {
public:
    CModelo() = default;
    ~CModelo() { End(); }
    CModelo(const CModelo&) = delete;
    CModelo& operator=(const CModelo&) = delete;

    // Releases everything; the model is empty again.
    void End();

    TAnimacion* BuscarAnimacion(const char* nombre);
    int32_t DarIndiceAnimacion(const char* nombre) const;
    bool ExisteAnimacion(const char* nombre) const;
    // 0 when absent, as for bones: a missing name selects the first.
    int32_t DarIndiceObjeto(const char* nombre) const;
    int32_t DarIndiceHueso(const char* nombre) const;
    const TAnimacion* DarAnimacion(int32_t indice) const;
    int32_t DarNumAnimaciones() const { return int32_t(animaciones.size()); }

    int32_t DarNumObjetos() const { return int32_t(objetos.size()); }
    // The object's kind, 0 for an index out of range.
    int32_t DarTipoObjeto(int32_t objeto) const;
    TMallaModelo* DarRegistroObjeto(int32_t objeto) const;
    // The object's kind and record together, or none for an index out of range.
    const TObjetoModelo* DarObjetoModelo(int32_t objeto) const;
    int32_t DarNumTexturas(int32_t objeto) const;
    int32_t DarNumSubmallas(int32_t objeto) const;
    int32_t DarNumVariantes(int32_t objeto, int32_t submalla) const;
    uint32_t DarEstadoSubmalla(int32_t objeto, int32_t submalla) const;
    // The common part of a sub-mesh of kinds 1, 3, 4 and 5, or none.
    TSubmalla* DarSubmalla(int32_t objeto, int32_t submalla) const;

    bool TieneSubmallasEnMemoria(int32_t objeto) const;
    bool TieneSubmallasTransparentes(int32_t objeto) const;
    bool TieneSubmallasOpacas(int32_t objeto) const;
    bool TieneObjetosFijos() const;
    int32_t DarNumObjetosConBuffer() const;
    bool UsaUnaTextura() const;
    // The texture of a sub-mesh's variant: 0 its default, v its v-th variant name. 0, or the
    // load's failure; outputs untouched for a mesh of another kind or out-of-range indices.
    [[nodiscard]] int32_t DarTexturaVariante(int32_t objeto, int32_t submalla, int32_t variante,
                                             CTextura** textura, int32_t* indice);

    int32_t DarNumHuesos() const { return int32_t(huesos.size()); }
    const THueso& DarHueso(int32_t indice) const { return huesos[size_t(indice)]; }
    bool IsCargado() const { return cargado; }
    const char* DarNombre() const { return nombre.texto; }
    const char* DarRuta() const { return ruta; }
    int32_t DarVersion() const { return version; }
    int32_t DarFlagsCarga() const { return flagsCarga; }
    // Where the object's vertex data starts in the file, to read it again.
    int32_t DarPosicionVertices(int32_t objeto) const;

    // --- device loss and fixed placement ---
    // Destroys the vertex buffer of every placed fixed (kind-5) object.
    void LiberarBuffersFijos();
    // Takes the new devices and refills every buffer from the model file: kind-1 sub-meshes in
    // their shared room (darkened copies too), fixed objects rebuilt at their placement. 0.
    [[nodiscard]] int32_t Restaurar(CRenderDevice* nuevoDevice, plat::GfxSystem* nuevoSistema);
    // The file's vertices of one sub-mesh of a kind-1 or kind-5 object; 0 (nothing read when the
    // file does not open or the object is of another kind).
    [[nodiscard]] int32_t LeerVertices(int32_t objeto, int32_t submalla,
                                       std::vector<TVerticeModelo>* salida) const;
    // Places a kind-5 object at the transform composed with its bone's rest transform, in a
    // buffer of its own, its colours linked to the terrain's light (none without terrain);
    // objects of other kinds are left alone. 0, or 1 when the buffer cannot be made.
    [[nodiscard]] int32_t ColocarObjetoFijo(int32_t objeto, const CTerrenoVisual* terreno,
                                            const TTransformacion& transformacion);
    [[nodiscard]] int32_t ColocarObjetosFijos(const CTerrenoVisual* terreno,
                                              const TTransformacion& transformacion);
    // Kind-1 sub-meshes of alpha materials follow the engine's alpha-test option again.
    void ActualizarMaterialesAlfa();

private:
    friend int CargarModeloPBA(CModelo* modelo, const char* carpeta, const char* nombre,
                               CCacheTexturas* cache, CRenderDevice* renderDevice,
                               plat::GfxSystem* directDraw, CGestorTexturasFuego* fuego,
                               int32_t flags);
    friend class CLectorModeloPBA;

    bool TieneSubmallaFiltrada(int32_t objeto, uint32_t filtro) const;
    // The object's sub-meshes read again from the open file into their places.
    bool RellenarEstatica(CFichero* fichero, int32_t objeto, TMallaEstatica& malla);
    [[nodiscard]] int32_t CrearBufferFijo(TMallaFija& malla, const TVerticeModelo* vertices,
                                          size_t n);
    // A texture by its file's name, as a material: the ending before the last `extension`
    // characters chooses alpha test, no mip levels or the fire textures.
    [[nodiscard]] int32_t CargarTexturaMaterial(const char* nombreTextura, size_t extension,
                                                CTextura** textura, int32_t* indice);

    bool cargado = false;
    std::vector<THueso> huesos;
    std::vector<TAnimacion> animaciones;
    std::vector<TObjetoModelo> objetos;
    CTablaHash<int32_t> indiceAnimaciones;
    CTablaHash<int32_t> indiceObjetos;
    CTablaHash<int32_t> indiceHuesos;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    std::vector<CTextura*> texturasMateriales;
    std::vector<int32_t> indicesMateriales;
    TNombrePBA nombre;
    char ruta[kTamRutaModelo] = {};
    std::vector<int32_t> posicionesVertices;
    CCacheTexturas* cache = nullptr;
    char carpetaTexturas[kTamRutaModelo] = {};
    CGestorTexturasFuego* fuego = nullptr;
    int32_t flagsCarga = 0;
    int32_t version = 0;
};

// The colour with red, green and blue halved (the darkened copies of hidden objects).
uint32_t OscurecerColor(uint32_t color);

// Loads "<carpeta><nombre>.pba" (the folder ends with a backslash) into the model, its textures
// from the folder's "TEXTURAS\" through the cache. 0, or 1 with the model empty.
[[nodiscard]] int CargarModeloPBA(CModelo* modelo, const char* carpeta, const char* nombre,
                                  CCacheTexturas* cache, CRenderDevice* renderDevice,
                                  plat::GfxSystem* directDraw, CGestorTexturasFuego* fuego,
                                  int32_t flags);
