/*
 * Shares loaded resources by name through five linked lists, one for each kind. The public Dar
 * methods all go through the private Dar, which finds or loads an entry and counts a reference,
 * while the Liberar methods for a single resource go through Soltar, which finds the entry by its
 * data pointer and destroys it at zero. Callers hold only the data and never see the entry. Device
 * loss and return walk the picture and texture lists without touching the counts. Requests answer
 * null before Init and after End.
 */
#include "gui/GestorRecursosGUI.h"

#include <cstring>

#include "gui/RecursoGUI.h"
#include "render/textures/ColeccionTexturas.h"

namespace {

// The unnamed bool only makes the signature fit TCrearRecurso, so that kinds without blending can
// use the same Dar.
template <class TRecurso>
CRecursoGUI* NuevoRecurso(CGestorRecursosGUI* gestor, const char* nombre, bool) {
    return new TRecurso(gestor, nombre);
}

CRecursoGUI* NuevaImagen(CGestorRecursosGUI* gestor, const char* nombre, bool alfa) {
    return new CRecursoImagen(gestor, nombre, alfa);
}

}  // namespace

int32_t CGestorRecursosGUI::Init(CLectorGUI* lectorDado, CRenderDevice* renderDevice,
                                 plat::GfxSystem* sistema) {
    End();
    // Done before anything else is stored, so a failure returns with iniciado still false and
    // requests keep answering null. Without a device this step is skipped and Init goes on.
    if (renderDevice != nullptr && Registrar(renderDevice, sistema) != 0) {
        return 1;
    }
    lector = lectorDado;
    directDraw = sistema;
    lectorImagenes.Init();
    iniciado = true;
    return 0;
}

void CGestorRecursosGUI::End() {
    if (!iniciado) {
        return;
    }
    Desregistrar();
    // Styles first: the references they hold in the other caches come back before those empty.
    Vaciar(estilos);
    Vaciar(fuentes);
    Vaciar(imagenes);
    Vaciar(texturas);
    Vaciar(bitmaps);
    // The reader and the image loader are let go only after the caches, so entries being destroyed
    // can still reach them through the manager.
    lectorImagenes.End();
    lector = nullptr;
    directDraw = nullptr;
    iniciado = false;
}

CFuente* CGestorRecursosGUI::DarFuente(const char* nombre) {
    // The cast from void* holds because this list is filled only with entries made by this
    // creation function; a list given mixed kinds would break it. The same goes for the other
    // four.
    return static_cast<CFuente*>(Dar(fuentes, nombre, NuevoRecurso<CRecursoFuente>, false));
}

CImagen* CGestorRecursosGUI::DarImagen(const char* nombre, bool alfa) {
    // alfa matters only on a miss: a hit returns the existing picture whatever value is asked for.
    return static_cast<CImagen*>(Dar(imagenes, nombre, NuevaImagen, alfa));
}

CTextura* CGestorRecursosGUI::DarTextura(const char* nombre) {
    return static_cast<CTextura*>(Dar(texturas, nombre, NuevoRecurso<CRecursoTextura>, false));
}

CBitmapAnimado* CGestorRecursosGUI::DarBitmapAnimado(const char* nombre) {
    return static_cast<CBitmapAnimado*>(
        Dar(bitmaps, nombre, NuevoRecurso<CRecursoBitmapAnimado>, false));
}

CEstiloGUI* CGestorRecursosGUI::DarEstilo(const char* nombre) {
    return static_cast<CEstiloGUI*>(Dar(estilos, nombre, NuevoRecurso<CRecursoEstilo>, false));
}

void CGestorRecursosGUI::LiberarFuente(const CFuente* fuente) {
    Soltar(fuentes, fuente);
}

void CGestorRecursosGUI::LiberarImagen(const CImagen* imagen) {
    Soltar(imagenes, imagen);
}

void CGestorRecursosGUI::LiberarTextura(const CTextura* textura) {
    Soltar(texturas, textura);
}

void CGestorRecursosGUI::LiberarBitmapAnimado(const CBitmapAnimado* bitmap) {
    Soltar(bitmaps, bitmap);
}

void CGestorRecursosGUI::LiberarEstilo(const CEstiloGUI* estilo) {
    Soltar(estilos, estilo);
}

void CGestorRecursosGUI::DefinirEstiloGUI(CGestorRecursosGUI* gestor, const char* nombreEstilo,
                                          const char* nombreImagen) {
    if (gestor != nullptr) {
        gestor->PonerImagenEstilo(nombreEstilo, nombreImagen, nullptr);
    }
}

void CGestorRecursosGUI::DefinirEstiloGUIConImagen(CGestorRecursosGUI* gestor,
                                                   const CColeccionTexturas* imagenes,
                                                   const char* nombreEstilo, const char* clave) {
    if (gestor != nullptr && imagenes != nullptr) {
        gestor->PonerImagenEstilo(nombreEstilo, clave, imagenes);
    }
}

void CGestorRecursosGUI::PonerImagenEstilo(const char* nombreEstilo, const char* nombreImagen,
                                           const CColeccionTexturas* coleccion) {
    CEstiloGUI* estilo = DarEstilo(nombreEstilo);
    // DarEstilo gives the data, but the picture is set on the entry, so the node is looked up
    // again from the pointer. A null style finds no node, so this one test also covers a failed
    // request.
    TCache::TNodo* nodo = NodoDe(estilos, estilo);
    if (nodo == nullptr) {
        return;
    }
    auto* entrada = static_cast<CRecursoEstilo*>(nodo->elemento);
    if (coleccion != nullptr) {
        // The collection keeps ownership, so false goes with the picture and no reference is taken
        // in the image cache.
        entrada->PonerImagen(coleccion->Buscar(nombreImagen), false);
    } else {
        // DarImagen has already counted a reference for the style; true tells the entry that this
        // picture is a counted one.
        entrada->PonerImagen(DarImagen(nombreImagen, estilo->TieneFlags(F_ALPHABLENDIMG)), true);
    }
    LiberarEstilo(estilo);
}

void CGestorRecursosGUI::Liberar() {
    // The entries let go of their device objects while the creator is still bound, and they stay
    // in their lists with their counts.
    LiberarDispositivo(imagenes);
    LiberarDispositivo(texturas);
    DesenlazarCreador();
}

int32_t CGestorRecursosGUI::Restaurar(CRenderDevice& renderDevice, plat::GfxSystem& sistema) {
    // The creator must be bound before the reloads, because DarCreadorListo hands it out only
    // while the device can draw. If binding fails, no reload is tried.
    if (EnlazarCreador(renderDevice, sistema) != 0) {
        return 1;
    }
    // A file gone since its first load leaves its entry empty; the device comes back anyway.
    Recargar(imagenes);
    Recargar(texturas);
    return 0;
}

void* CGestorRecursosGUI::Dar(TCache& cache, const char* nombre, TCrearRecurso crear, bool alfa) {
    if (!iniciado || nombre == nullptr || nombre[0] == '\0') {
        return nullptr;
    }
    // The key is a local copy, so the caller's text is not altered by the upper-casing; "boton"
    // and "BOTON" both look for "BOTON".
    char clave[kTamNombreRecursoGUI];
    CopiarTextoCortado(clave, sizeof clave, nombre);
    MayusculasEspanol(clave);
    for (TCache::TNodo* nodo = cache.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (std::strcmp(nodo->elemento->DarNombre(), clave) == 0) {
            nodo->elemento->SumarReferencia();
            return nodo->elemento->DarDatos();
        }
    }
    CRecursoGUI* entrada = crear(this, clave, alfa);
    // The entry joins the list only after it has loaded, so a failed load leaves no trace and the
    // next request of that name tries again. Until Anyadir succeeds the entry belongs to this
    // method, hence the delete.
    if (entrada->Cargar() != 0 || cache.Anyadir(entrada) == nullptr) {
        delete entrada;
        return nullptr;
    }
    // This is the first caller's reference; later callers add theirs on the hit path above.
    entrada->SumarReferencia();
    return entrada->DarDatos();
}

CGestorRecursosGUI::TCache::TNodo* CGestorRecursosGUI::NodoDe(const TCache& cache,
                                                              const void* datos) {
    for (TCache::TNodo* nodo = cache.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        // Null never matches, otherwise releasing null would hit an entry that has no data. The
        // search is linear and compares addresses, not names.
        if (datos != nullptr && nodo->elemento->DarDatos() == datos) {
            return nodo;
        }
    }
    return nullptr;
}

void CGestorRecursosGUI::Soltar(TCache& cache, const void* datos) {
    TCache::TNodo* nodo = NodoDe(cache, datos);
    // A pointer that is not in this list is ignored. After two requests of one name, the first
    // release leaves the entry alive and the second destroys it.
    if (nodo != nullptr && nodo->elemento->RestarReferencia() <= 0) {
        Destruir(cache, nodo);
    }
}

void CGestorRecursosGUI::Destruir(TCache& cache, TCache::TNodo* nodo) {
    // Read before QuitarNodo, since the node must not be used after its removal. Unlinking before
    // the delete also keeps the dying entry out of searches made by its destructor.
    CRecursoGUI* entrada = nodo->elemento;
    cache.QuitarNodo(nodo);
    delete entrada;
}

void CGestorRecursosGUI::Vaciar(TCache& cache) {
    // Passes repeat until one destroys nothing, because a destroyed entry can give back references
    // it held on others.
    for (bool destruido = true; destruido;) {
        destruido = false;
        for (TCache::TNodo* nodo = cache.DarCabeza(); nodo != nullptr;) {
            TCache::TNodo* siguiente = nodo->siguiente;
            if (nodo->elemento->DarCuenta() <= 0) {
                Destruir(cache, nodo);
                destruido = true;
            }
            nodo = siguiente;
        }
    }
    // What is left is still referenced and goes regardless of its count. The head is read anew
    // each turn, so no node pointer is kept across a removal.
    while (cache.DarCabeza() != nullptr) {
        Destruir(cache, cache.DarCabeza());
    }
}

void CGestorRecursosGUI::LiberarDispositivo(TCache& cache) {
    for (TCache::TNodo* nodo = cache.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        nodo->elemento->LiberarDispositivo();
    }
}

void CGestorRecursosGUI::Recargar(TCache& cache) {
    // One failed load does not stop the others, and its entry keeps its place and its count.
    for (TCache::TNodo* nodo = cache.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        (void)nodo->elemento->Cargar();
    }
}
