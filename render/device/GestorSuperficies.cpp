/*
 * Keeps a list of run-time textures with their sizes, so that their surfaces can be dropped on a
 * device loss and made again. CrearSuperficie adds an entry, Liberar empties the textures but
 * keeps the entries, and Restaurar walks them to create each surface anew. Callers hold plain
 * pointers, which stay good until DestruirSuperficie or End.
 */
#include "render/device/GestorSuperficies.h"

#include <algorithm>

#include "render/device/Textura.h"
#include "render/textures/RecursoTexturas.h"

CGestorSuperficies::CGestorSuperficies() = default;

CGestorSuperficies::~CGestorSuperficies() {
    End();
}

int32_t CGestorSuperficies::Init(CRenderDevice* dispositivo, plat::GfxSystem* directDraw) {
    End();
    // A device that cannot create textures is no error: the manager still starts, with its creator
    // unbound.
    if (PuedeCrearTexturas(dispositivo)) {
        const int error = creador.Init(dispositivo, directDraw);
        if (error != 0) {
            return error;
        }
    }
    iniciado = true;
    return 0;
}

void CGestorSuperficies::End() {
    if (!iniciado) {
        return;
    }
    entradas.clear();
    creador.End();
    iniciado = false;
}

int CGestorSuperficies::CrearTextura(TEntrada& entrada) {
    if (!creador.EstaIniciado()) {
        // Success without a surface: the entry keeps its size, and a later Restaurar can create
        // the surface from it.
        return 0;
    }
    return creador.CrearTextura(entrada.ancho, entrada.alto, true, true, false,
                                entrada.textura.get(), kTexturaDinamica, 1);
}

CTextura* CGestorSuperficies::CrearSuperficie(uint32_t ancho, uint32_t alto) {
    TEntrada entrada{ancho, alto, std::make_unique<CTextura>()};
    if (CrearTextura(entrada) != 0) {
        return nullptr;
    }
    // Growing the vector moves only the unique_ptr, so texture pointers already handed out stay
    // valid.
    entradas.push_back(std::move(entrada));
    return entradas.back().textura.get();
}

bool CGestorSuperficies::DestruirSuperficie(CTextura* textura) {
    const auto entrada =
        std::find_if(entradas.begin(), entradas.end(),
                     [textura](const TEntrada& e) { return e.textura.get() == textura; });
    if (entrada == entradas.end()) {
        return false;
    }
    entradas.erase(entrada);
    return true;
}

void CGestorSuperficies::Liberar() {
    for (TEntrada& entrada : entradas) {
        entrada.textura->Liberar();
    }
    creador.End();
}

int32_t CGestorSuperficies::Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) {
    const int error = creador.Init(&dispositivo, &sistema);
    if (error != 0) {
        return error;
    }
    int32_t resultado = 0;
    for (TEntrada& entrada : entradas) {
        if (CrearTextura(entrada) != 0) {
            // The failure is remembered but the loop goes on, so one bad texture does not cost the
            // others their surfaces.
            resultado = 1;
        }
    }
    return resultado;
}
