/*
 * Releases a model and answers queries about its animations, objects, bones, sub-meshes and
 * textures. Name lookups go through hash tables that give positions in the model's vectors, so
 * tables and vectors are emptied together. Object queries rest on the kind: an index out of range
 * has kind 0, which the other queries turn into null or zero. The kind also decides the cast from
 * the common mesh record to the real one. Variant textures are loaded on request, with options
 * read from the ending of their name.
 */
#include "engine3d/models/Modelo.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "render/device/RenderDevice.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/GestorTexturasFuego.h"

namespace {

// The memory category the textures of models are counted under.
constexpr int32_t kCategoriaTexturasModelo = 0;

int32_t Buscar(const CTablaHash<int32_t>& tabla, const char* nombre, int32_t ausente) {
    int32_t indice = ausente;
    // The table answers 0 when it finds the name. A null name is treated as an absent one.
    return nombre != nullptr && tabla.Buscar(nombre, &indice) == 0 ? indice : ausente;
}

// Whether the text, cut before its last `corte` characters, ends in the suffix.
bool TerminaEn(const char* texto, size_t corte, const char* sufijo) {
    const size_t largo = std::strlen(texto);
    const size_t n = std::strlen(sufijo);
    // For "ROCK_AT.TGA", a cut of 4 and "_AT", the comparison starts at 11 - 4 - 3 = 4, the
    // underscore. The length test comes first because these sizes are unsigned and would wrap on a
    // short text.
    return largo >= corte + n && std::strncmp(texto + largo - corte - n, sufijo, n) == 0;
}

}  // namespace

// Also run by the destructor, so the render device must still exist then if the model holds one.
// The device pointers, names and paths are left as they were.
void CModelo::End() {
    for (TObjetoModelo& objeto : objetos) {
        if (objeto.tipo == kMallaEstatica) {
            // Shared rooms are held by plain pointers, which destroying the mesh would not give
            // back, so this has to happen before the objects are cleared. Fixed meshes own their
            // buffer and release it by themselves.
            static_cast<TMallaEstatica*>(objeto.malla.get())->Liberar(renderDevice);
        }
    }
    objetos.clear();
    animaciones.clear();
    huesos.clear();
    texturasMateriales.clear();
    indicesMateriales.clear();
    posicionesVertices.clear();
    indiceAnimaciones.Liberar();
    indiceObjetos.Liberar();
    indiceHuesos.Liberar();
    cargado = false;
}

TAnimacion* CModelo::BuscarAnimacion(const char* nombreAnimacion) {
    const int32_t indice = DarIndiceAnimacion(nombreAnimacion);
    // Points into the model's own vector, so it is valid only until the animations change or End
    // runs.
    return indice >= 0 ? &animaciones[size_t(indice)] : nullptr;
}

int32_t CModelo::DarIndiceAnimacion(const char* nombreAnimacion) const {
    // Absent is -1 here, unlike objects and bones, so callers can tell a missing animation from
    // the first one.
    return Buscar(indiceAnimaciones, nombreAnimacion, -1);
}

bool CModelo::ExisteAnimacion(const char* nombreAnimacion) const {
    return DarIndiceAnimacion(nombreAnimacion) >= 0;
}

int32_t CModelo::DarIndiceObjeto(const char* nombreObjeto) const {
    return Buscar(indiceObjetos, nombreObjeto, 0);
}

int32_t CModelo::DarIndiceHueso(const char* nombreHueso) const {
    return Buscar(indiceHuesos, nombreHueso, 0);
}

const TAnimacion* CModelo::DarAnimacion(int32_t indice) const {
    return indice >= 0 && indice < DarNumAnimaciones() ? &animaciones[size_t(indice)] : nullptr;
}

int32_t CModelo::DarTipoObjeto(int32_t objeto) const {
    return objeto >= 0 && objeto < DarNumObjetos() ? objetos[size_t(objeto)].tipo : 0;
}

TMallaModelo* CModelo::DarRegistroObjeto(int32_t objeto) const {
    // A kind other than 0 proves the index is in range, so the vector needs no second check.
    return DarTipoObjeto(objeto) != 0 ? objetos[size_t(objeto)].malla.get() : nullptr;
}

const TObjetoModelo* CModelo::DarObjetoModelo(int32_t objeto) const {
    return DarTipoObjeto(objeto) != 0 ? &objetos[size_t(objeto)] : nullptr;
}

int32_t CModelo::DarNumTexturas(int32_t objeto) const {
    // Fixed meshes report no textures although they have sub-meshes; the variant queries leave
    // them out in the same way.
    return DarTipoObjeto(objeto) == kMallaFija ? 0 : DarNumSubmallas(objeto);
}

int32_t CModelo::DarNumSubmallas(int32_t objeto) const {
    TMallaModelo* malla = DarRegistroObjeto(objeto);
    switch (DarTipoObjeto(objeto)) {
        case kMallaEstatica: return int32_t(static_cast<TMallaEstatica*>(malla)->submallas.size());
        case kMallaAnimada: return int32_t(static_cast<TMallaAnimada*>(malla)->submallas.size());
        case kMallaHuesos: return int32_t(static_cast<TMallaHuesos*>(malla)->submallas.size());
        case kMallaFija: return int32_t(static_cast<TMallaFija*>(malla)->submallas.size());
        // Weighted skins (kind 2) end here too: their sub-meshes lack the common TSubmalla part,
        // so they count as none and DarSubmalla gives null for them.
        default: return 0;
    }
}

TSubmalla* CModelo::DarSubmalla(int32_t objeto, int32_t submalla) const {
    if (submalla < 0 || submalla >= DarNumSubmallas(objeto)) {
        return nullptr;
    }
    TMallaModelo* malla = DarRegistroObjeto(objeto);
    const size_t i = size_t(submalla);
    switch (DarTipoObjeto(objeto)) {
        case kMallaEstatica: return &static_cast<TMallaEstatica*>(malla)->submallas[i];
        case kMallaAnimada: return &static_cast<TMallaAnimada*>(malla)->submallas[i];
        case kMallaHuesos: return &static_cast<TMallaHuesos*>(malla)->submallas[i];
        // Only kind 5 can arrive here, since the range check above has already turned away kinds
        // that report no sub-meshes.
        default: return &static_cast<TMallaFija*>(malla)->submallas[i];
    }
}

int32_t CModelo::DarNumVariantes(int32_t objeto, int32_t submalla) const {
    const TSubmalla* s = DarTipoObjeto(objeto) != kMallaFija ? DarSubmalla(objeto, submalla)
                                                              : nullptr;
    // The default texture counts as one more variant: two names give 3, numbered 0 to 2.
    return s != nullptr ? int32_t(s->variantes.size()) + 1 : 0;
}

uint32_t CModelo::DarEstadoSubmalla(int32_t objeto, int32_t submalla) const {
    const TSubmalla* s = DarSubmalla(objeto, submalla);
    // A missing sub-mesh gives the same 0 as one with no flags set.
    return s != nullptr ? s->estado.flags : 0;
}

bool CModelo::TieneSubmallaFiltrada(int32_t objeto, uint32_t filtro) const {
    for (int32_t i = 0; i < DarNumSubmallas(objeto); i++) {
        if (PasaFiltro(filtro, DarSubmalla(objeto, i)->estado.flags)) {
            return true;
        }
    }
    return false;
}

bool CModelo::TieneSubmallasEnMemoria(int32_t objeto) const {
    return TieneSubmallaFiltrada(objeto, kFiltroEnMemoria);
}

bool CModelo::TieneSubmallasTransparentes(int32_t objeto) const {
    return TieneSubmallaFiltrada(objeto, kFiltroTransparentes);
}

bool CModelo::TieneSubmallasOpacas(int32_t objeto) const {
    return TieneSubmallaFiltrada(objeto, kFiltroOpacas);
}

bool CModelo::TieneObjetosFijos() const {
    for (const TObjetoModelo& objeto : objetos) {
        if (objeto.tipo == kMallaFija) {
            return true;
        }
    }
    return false;
}

int32_t CModelo::DarNumObjetosConBuffer() const {
    int32_t n = 0;
    for (const TObjetoModelo& objeto : objetos) {
        n += objeto.tipo == kMallaEstatica || objeto.tipo == kMallaFija ? 1 : 0;
    }
    return n;
}

bool CModelo::UsaUnaTextura() const {
    // Anything but a model of one single rigid mesh answers true without its textures being looked
    // at.
    if (DarNumObjetos() != 1 || objetos[0].tipo != kMallaEstatica) {
        return true;
    }
    std::set<int32_t> indices;
    for (int32_t i = 0; i < DarNumSubmallas(0); i++) {
        const TSubmalla& s = *DarSubmalla(0, i);
        // Only sub-meshes neither opaque nor in memory count, and only with a texture from the
        // cache. The set merges repeats, so indices 7, 7 and 9 make two textures and the answer is
        // false; none at all gives true.
        if ((s.estado.flags & (kEstadoOpaco | kEstadoEnMemoria)) == 0 && s.indiceTextura != -1) {
            indices.insert(s.indiceTextura);
        }
    }
    return indices.size() < 2;
}

int32_t CModelo::DarTexturaVariante(int32_t objeto, int32_t submalla, int32_t variante,
                                    CTextura** textura, int32_t* indice) {
    const int32_t tipo = DarTipoObjeto(objeto);
    TSubmalla* s = tipo != kMallaFija ? DarSubmalla(objeto, submalla) : nullptr;
    // Variant numbers run up to the number of names inclusive, because 0 is taken by the default.
    // A larger one returns 0 without writing the outputs, so callers should set them beforehand.
    if (s == nullptr || variante > int32_t(s->variantes.size())) {
        return 0;
    }
    if (variante <= 0) {
        *textura = s->texturaDefecto;
        *indice = s->indiceDefecto;
        return 0;
    }
    // Variant names carry a longer ending than material names.
    constexpr size_t kExtensionVariante = 6;
    // Variant 1 is the first name in the list, hence the subtraction.
    return CargarTexturaMaterial(s->variantes[size_t(variante) - 1].texto, kExtensionVariante,
                                 textura, indice);
}

int32_t CModelo::DarPosicionVertices(int32_t objeto) const {
    return objeto >= 0 && objeto < int32_t(posicionesVertices.size())
               ? posicionesVertices[size_t(objeto)]
               : 0;
}

int32_t CModelo::CargarTexturaMaterial(const char* nombreTextura, size_t extension,
                                       CTextura** textura, int32_t* indice) {
    char rutaTextura[kTamRutaModelo * 2];
    std::snprintf(rutaTextura, sizeof(rutaTextura), "%s%s.ptx", carpetaTexturas, nombreTextura);
    // Set before either loading path, so that fire textures fall under the same category.
    DarGestorTexturas()->PonerCategoria(kCategoriaTexturasModelo);
    // Without a fire manager such a name goes on to the cache like an ordinary texture. With one,
    // the index is -1 because the texture does not come from the cache.
    if (fuego != nullptr && TerminaEn(nombreTextura, extension, "_FIRE")) {
        *indice = -1;
        return fuego->Crear(rutaTextura, textura);
    }
    // The combined ending needs its own test: a name ending in "_ATNM" matches neither "_AT" nor
    // "_NM".
    const bool ambas = TerminaEn(nombreTextura, extension, "_ATNM");
    const bool alfaTest = ambas || TerminaEn(nombreTextura, extension, "_AT");
    const bool sinMipmaps = ambas || TerminaEn(nombreTextura, extension, "_NM");
    // A missing cache counts as a failed load. The index is written only after success, so on
    // failure it keeps the caller's value.
    if (cache == nullptr || cache->CargarTextura(rutaTextura, false, alfaTest, textura,
                                                 sinMipmaps) != 0) {
        return 1;
    }
    *indice = cache->DarIndice(rutaTextura);
    return 0;
}
