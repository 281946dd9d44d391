/*
 * Keeps pictures by file name: the vector owns the entries in load order, and the hash table holds
 * plain pointers to them for the search. Cargar and Restaurar both go through CargarEntrada, so a
 * reload after a device loss uses the name and flags of the first load. The drawing methods look
 * the name up on each call and pass on to the picture. Init must succeed before Cargar accepts a
 * name.
 */
#include "render/textures/ColeccionTexturas.h"

#include <algorithm>

#include "render/textures/Imagen.h"

namespace {

constexpr int kNumCubetas = 100;
constexpr uint32_t kBlanco = 0xFFFFFFFF;

// The three wishes are folded into one mask because the entry keeps it for later reloads.
uint32_t FlagsCarga(bool color32, bool alfa8, bool alfa1) {
    return (alfa8 ? kImagenAlfa8 : 0) | (color32 ? kImagenColor32 : 0) | (alfa1 ? kImagenAlfa1 : 0);
}

}  // namespace

CColeccionTexturas::CColeccionTexturas() = default;

CColeccionTexturas::~CColeccionTexturas() {
    End();
}

int CColeccionTexturas::Init(CLectorImagenes* nuevoLector, CRenderDevice* dispositivo,
                             plat::GfxSystem* directDraw) {
    End();
    // On failure the table is released directly, because End does nothing while cargada is false.
    if (indice.Init(kNumCubetas) != 0 || Registrar(dispositivo, directDraw) != 0) {
        indice.Liberar();
        return 1;
    }
    lector = nuevoLector;
    cargada = true;
    return 0;
}

void CColeccionTexturas::End() {
    if (!cargada) {
        return;
    }
    // The table points into these entries, so it is emptied right after them and before the
    // collection unregisters.
    entradas.clear();
    indice.Liberar();
    Desregistrar();
    cargada = false;
}

int CColeccionTexturas::CargarEntrada(TEntradaColeccion& entrada) {
    return entrada.imagen->Init(entrada.nombre.c_str(), DarCreador(), lector, entrada.flags);
}

int CColeccionTexturas::Cargar(const char* nombre, bool color32, bool alfa8, bool alfa1,
                               CImagen** imagen) {
    if (imagen == nullptr) {
        return 1;
    }
    *imagen = nullptr;
    if (!cargada || nombre == nullptr || nombre[0] == '\0') {
        return 1;
    }
    // The flags asked for now are not compared with those of the entry found.
    if (CImagen* cargadaAntes = Buscar(nombre)) {
        *imagen = cargadaAntes;
        return 0;
    }
    auto entrada = std::make_unique<TEntradaColeccion>();
    entrada->flags = FlagsCarga(color32, alfa8, alfa1);
    entrada->imagen = std::make_unique<CImagen>();
    entrada->nombre = nombre;
    if (const int error = CargarEntrada(*entrada)) {
        return error;
    }
    // If the table refuses the entry, the local unique_ptr destroys it together with the picture
    // just loaded.
    if (indice.Insertar(nombre, entrada.get()) != 0) {
        return 1;
    }
    *imagen = entrada->imagen.get();
    // Moving the unique_ptr leaves the entry where it is, so the table's pointer stays good.
    entradas.push_back(std::move(entrada));
    return 0;
}

CImagen* CColeccionTexturas::Buscar(const char* nombre) const {
    const TEntradaColeccion* entrada = indice.BuscarElemento(nombre);
    return entrada != nullptr ? entrada->imagen.get() : nullptr;
}

void CColeccionTexturas::Dibujar(const char* nombre, float x, float y,
                                 CRenderContext* contexto) const {
    if (const CImagen* imagen = Buscar(nombre)) {
        imagen->Dibujar(x, y, contexto, kBlanco);
    }
}

void CColeccionTexturas::DibujarEscalada(const char* nombre, float x0, float y0, float x1, float y1,
                                         CRenderContext* contexto) const {
    if (const CImagen* imagen = Buscar(nombre)) {
        imagen->DibujarEscalada(x0, y0, x1, y1, contexto, kBlanco, false);
    }
}

void CColeccionTexturas::DibujarRecortada(const char* nombre, float x, float y, float izquierda,
                                          float arriba, float derecha, float abajo,
                                          CRenderContext* contexto) const {
    if (const CImagen* imagen = Buscar(nombre)) {
        imagen->DibujarRecortada(x, y, izquierda, arriba, derecha, abajo, contexto, kBlanco, false);
    }
}

void CColeccionTexturas::Quitar(const char* nombre) {
    TEntradaColeccion* entrada = nullptr;
    // The name is used here for the last time, before the erase below. QuitarImagen passes the
    // entry's own string, which dies with the entry.
    if (indice.Quitar(nombre, &entrada) != 0) {
        return;
    }
    std::erase_if(entradas, [entrada](const auto& e) { return e.get() == entrada; });
}

void CColeccionTexturas::QuitarImagen(const CImagen* imagen) {
    // The table only searches by name, so a picture is found by walking the entries.
    const auto entrada = std::find_if(entradas.begin(), entradas.end(), [imagen](const auto& e) {
        return e->imagen.get() == imagen;
    });
    if (entrada != entradas.end()) {
        Quitar((*entrada)->nombre.c_str());
    }
}

void CColeccionTexturas::Liberar() {
    for (const auto& entrada : entradas) {
        // The CImagen objects stay alive, so pointers from Cargar and Buscar remain usable for the
        // reload. The pictures let go before the creator is unbound.
        entrada->imagen->End();
    }
    DesenlazarCreador();
}

int32_t CColeccionTexturas::Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) {
    if (EnlazarCreador(dispositivo, sistema) != 0) {
        return 1;
    }
    // Reloads into the same CImagen objects, in the order they were first loaded.
    for (const auto& entrada : entradas) {
        if (const int error = CargarEntrada(*entrada)) {
            return error;
        }
    }
    return 0;
}
