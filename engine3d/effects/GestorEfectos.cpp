/*
 * Builds a fixed pool of ready instances for each effect type and lends them out by handle. Init
 * fills the pools through ConstruirPool and CrearEfecto; a launch moves a slot from libres to
 * vivas, and Liberar moves it back. All types share one id counter, which lets BuscarPorId find a
 * live effect without knowing its type. When a pool is spent, LanzarEfecto may hand a live slot to
 * a new owner, and the fresh id cuts off the old handle.
 */
#include "engine3d/effects/GestorEfectos.h"

#include <cstdio>
#include <new>

#include "engine3d/effects/EfectoAura.h"
#include "engine3d/effects/EfectoFuego.h"
#include "engine3d/effects/EfectoFuegoConHumoNegro.h"
#include "engine3d/effects/EfectoFuegoConHumoNegroPuerta.h"
#include "engine3d/effects/EfectoFuegoConHumoPradera.h"
#include "engine3d/effects/EfectoFuegoPradera.h"
#include "engine3d/effects/EfectoHumoChimenea.h"
#include "engine3d/effects/EfectoHumoDestruccion.h"
#include "engine3d/effects/EfectoHumoDestruccionConPiezas.h"
#include "engine3d/effects/EfectoHumoFlecha.h"
#include "engine3d/effects/EfectoHumoImpacto.h"
#include "engine3d/effects/EfectoHumoImpactoConPiezas.h"
#include "engine3d/effects/EfectoHumoNegro.h"
#include "engine3d/effects/EfectoHumoPradera.h"
#include "engine3d/effects/EfectoHumoRastro.h"
#include "engine3d/effects/EfectoMagia.h"
#include "engine3d/effects/EfectoOndaAgua.h"
#include "engine3d/effects/EfectoPiezasRotas.h"
#include "engine3d/scenery/EstadisticaRender.h"
#include "render/draw/RenderContext.h"

namespace {

// Bit 0: a launch inside the view may take over an instance not seen in the last frame; bit 1:
// also a seen one of lower priority.
constexpr int32_t kRelevarNoVisto = 0x1;
// Read only in Relevable, which a launch reaches after bit 0 has let it through, so this bit does
// nothing alone.
constexpr int32_t kRelevarPrioridad = 0x2;
constexpr int32_t kTamBloqueArena = 4096;
constexpr float kRadioLanzamiento = 2.0f;

struct TTipoTabla {
    const char* nombre;
    int32_t tamPool;
    int32_t flags;
};

// Indexed by type number, so the rows must keep the order of TTipoEfecto. Flags 3 allow both kinds
// of takeover, 1 only that of an unseen instance, and 0 none.
constexpr TTipoTabla kTipos[kNumTiposEfecto] = {
    {"Fuego", 10, 3},
    {"HumoChimenea", 10, 0},
    {"HumoFlecha", 400, 1},
    {"HumoImpacto", 10, 0},
    {"HumoNegro", 10, 0},
    {"OndaAgua", 400, 0},
    {"PiezasRotas", 10, 0},
    {"FuegoConHumoNegro", 10, 3},
    {"HumoImpactoConPiezas", 20, 0},
    {"HumoDestruccionConPiezas", 20, 0},
    {"HumoDestruccion", 10, 0},
    {"HumoRastro", 80, 3},
    {"FuegoConHumoNegroPuerta", 4, 3},
    {"Magia", 10, 1},
    {"FuegoPradera", 1, 1},
    {"HumoPradera", 1, 1},
    {"FuegoConHumoPradera", 20, 1},
    {nullptr, 10, 1},  // the aura
};

// The overlay's label of the type without a name.
constexpr const char* kEtiquetaAura = "Aura";

bool TipoValido(int32_t tipo) { return tipo >= 0 && tipo < kNumTiposEfecto; }

// A failed allocation gives null instead of throwing, and CrearEfecto passes that on. A new type
// needs a case here as well as its row in kTipos.
CEfecto* NuevoEfecto(int32_t tipo) {
    switch (tipo) {
        case EFECTO_FUEGO: return new (std::nothrow) CEfectoFuego;
        case EFECTO_HUMO_CHIMENEA: return new (std::nothrow) CEfectoHumoChimenea;
        case EFECTO_HUMO_FLECHA: return new (std::nothrow) CEfectoHumoFlecha;
        case EFECTO_HUMO_IMPACTO: return new (std::nothrow) CEfectoHumoImpacto;
        case EFECTO_HUMO_NEGRO: return new (std::nothrow) CEfectoHumoNegro;
        case EFECTO_ONDA_AGUA: return new (std::nothrow) CEfectoOndaAgua;
        case EFECTO_PIEZAS_ROTAS: return new (std::nothrow) CEfectoPiezasRotas;
        case EFECTO_FUEGO_CON_HUMO_NEGRO: return new (std::nothrow) CEfectoFuegoConHumoNegro;
        case EFECTO_HUMO_IMPACTO_CON_PIEZAS: return new (std::nothrow) CEfectoHumoImpactoConPiezas;
        case EFECTO_HUMO_DESTRUCCION_CON_PIEZAS:
            return new (std::nothrow) CEfectoHumoDestruccionConPiezas;
        case EFECTO_HUMO_DESTRUCCION: return new (std::nothrow) CEfectoHumoDestruccion;
        case EFECTO_HUMO_RASTRO: return new (std::nothrow) CEfectoHumoRastro;
        case EFECTO_FUEGO_CON_HUMO_NEGRO_PUERTA:
            return new (std::nothrow) CEfectoFuegoConHumoNegroPuerta;
        case EFECTO_MAGIA: return new (std::nothrow) CEfectoMagia;
        case EFECTO_FUEGO_PRADERA: return new (std::nothrow) CEfectoFuegoPradera;
        case EFECTO_HUMO_PRADERA: return new (std::nothrow) CEfectoHumoPradera;
        case EFECTO_FUEGO_CON_HUMO_PRADERA: return new (std::nothrow) CEfectoFuegoConHumoPradera;
        case EFECTO_AURA: return new (std::nothrow) CEfectoAura;
        default: return nullptr;
    }
}

}  // namespace

const char* NombreTipoEfecto(int32_t tipo) { return TipoValido(tipo) ? kTipos[tipo].nombre : nullptr; }

int32_t CGestorEfectos::Init(CListaEfectos* nuevoDueno) {
    // Lets Init be repeated: the old instances and their arena go before new ones are built.
    End();
    construido = false;
    dueno = nuevoDueno;
    // Starts at 1 because BuscarRanura takes id 0 as no effect.
    siguienteId = 1;
    (void)arena.Init(kTamBloqueArena, true);
    bool correcto = true;
    for (int32_t tipo = 0; tipo < kNumTiposEfecto; tipo++) {
        // A failed instance fails the whole, but every pool is still built.
        correcto = ConstruirPool(tipo) && correcto;
    }
    construido = true;
    // Set before the failure test, since End returns at once while it is false and would leave the
    // half-built pools in place.
    iniciado = true;
    if (!correcto) {
        End();
        return 1;
    }
    return 0;
}

bool CGestorEfectos::ConstruirPool(int32_t tipo) {
    TPool& pool = pools[tipo];
    const auto tam = size_t(kTipos[tipo].tamPool);
    // Given its full size before pointers to its slots are stored; growing it later would leave
    // vivas and libres pointing at freed memory.
    pool.ranuras = std::vector<TRanura>(tam);
    pool.vivas.clear();
    pool.vivas.reserve(tam);
    pool.libres.clear();
    pool.libres.reserve(tam);
    bool correcto = true;
    for (TRanura& ranura : pool.ranuras) {
        ranura.instancia.reset(CrearEfecto(tipo));
        // A slot with a null instance still goes into libres, which is why Init must end the whole
        // manager on failure.
        correcto = correcto && ranura.instancia != nullptr;
    }
    // Free stack in slot order: the last slot is on top.
    for (TRanura& ranura : pool.ranuras) {
        pool.libres.push_back(&ranura);
    }
    return correcto;
}

void CGestorEfectos::End() {
    if (!iniciado) {
        return;
    }
    // The instances go before the arena, as ReservarParticulas hands out the arena's memory for
    // their use.
    for (TPool& pool : pools) {
        pool = TPool{};
    }
    arena.Liberar();
    iniciado = false;
}

CEfecto* CGestorEfectos::CrearEfecto(int32_t tipo) {
    std::unique_ptr<CEfecto> efecto(NuevoEfecto(tipo));
    // The tests stop at the first failure, and the unique_ptr then deletes the partly prepared
    // instance; on success the caller takes ownership.
    if (!efecto || efecto->Configurar(dueno, nullptr, nullptr) != 0 ||
        efecto->CrearBuffers(this) != 0) {
        return nullptr;
    }
    return efecto.release();
}

void CGestorEfectos::Asignar(TRanura* ranura, int32_t tipo, THandleEfecto* handle,
                             uint32_t prioridad) {
    handle->tipo = tipo;
    // A new id for each launch makes earlier handles to the slot stale: if it held 7 and now gets
    // 12, a search for 7 finds nothing.
    handle->id = ranura->id = siguienteId++;
    ranura->enUso = true;
    ranura->prioridad = prioridad;
    ranura->configurada = false;
}

CEfecto* CGestorEfectos::LanzarEfecto(int32_t tipo, THandleEfecto* handle, const TVector3* punto,
                                      CRenderContext* vista, uint32_t prioridad) {
    if (!iniciado || !TipoValido(tipo)) {
        return nullptr;
    }
    TPool& pool = pools[tipo];
    // While a slot is free, neither the view, the point nor the priority matters. The slot
    // released last is reused first.
    if (!pool.libres.empty()) {
        TRanura* ranura = pool.libres.back();
        pool.libres.pop_back();
        Asignar(ranura, tipo, handle, prioridad);
        pool.vivas.push_back(ranura);
        return ranura->instancia.get();
    }
    // A takeover needs a type that allows it, a view, a point and a launch sphere that is not
    // outside the view. OndaAgua has flags 0, so with its 400 slots live the next launch gets
    // null.
    if ((kTipos[tipo].flags & kRelevarNoVisto) == 0 || vista == nullptr || punto == nullptr ||
        vista->TestEsfera(*punto, kRadioLanzamiento) == kVisibleFuera) {
        return nullptr;
    }
    TRanura* ranura = Relevable(pool, tipo, prioridad);
    if (ranura == nullptr) {
        return nullptr;
    }
    // The former owner has not released the instance, so its list registration is removed here
    // before the new owner sets it up. The slot is already in vivas and stays there.
    ranura->instancia->Desregistrar();
    Asignar(ranura, tipo, handle, prioridad);
    return ranura->instancia.get();
}

CGestorEfectos::TRanura* CGestorEfectos::Relevable(TPool& pool, int32_t tipo,
                                                   uint32_t prioridad) const {
    const bool porPrioridad = (kTipos[tipo].flags & kRelevarPrioridad) != 0;
    // The first match in list order wins, not the lowest priority. An unseen instance qualifies
    // whatever its priority; with flags 3 and a request of 5, a seen one of 4 yields but one of 5
    // does not.
    for (TRanura* ranura : pool.vivas) {
        if (!ranura->instancia->IsVista() || (porPrioridad && ranura->prioridad < prioridad)) {
            return ranura;
        }
    }
    return nullptr;
}

void CGestorEfectos::Liberar(const THandleEfecto* handle) {
    if (!TipoValido(handle->tipo)) {
        return;
    }
    TPool& pool = pools[handle->tipo];
    for (size_t i = 0; i < pool.vivas.size(); i++) {
        TRanura* ranura = pool.vivas[i];
        if (ranura->id != handle->id) {
            continue;
        }
        // The instance is kept, not destroyed, for a later launch to reuse.
        pool.libres.push_back(ranura);
        ranura->enUso = false;
        // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
        // This changes which slot Relevable meets first.
        pool.vivas[i] = pool.vivas.back();
        pool.vivas.pop_back();
        return;
    }
}

CGestorEfectos::TRanura* CGestorEfectos::BuscarRanura(const THandleEfecto& handle) const {
    if (!TipoValido(handle.tipo) || handle.id == 0) {
        return nullptr;
    }
    // A released slot keeps its old id, so searching only the live ones is what ends a handle on
    // release.
    for (TRanura* ranura : pools[handle.tipo].vivas) {
        if (ranura->id == handle.id) {
            return ranura;
        }
    }
    return nullptr;
}

CEfecto* CGestorEfectos::BuscarEfecto(const THandleEfecto* handle) const {
    const TRanura* ranura = BuscarRanura(*handle);
    return ranura ? ranura->instancia.get() : nullptr;
}

CEfecto* CGestorEfectos::BuscarPorId(int32_t id, THandleEfecto* handle) const {
    // An id of 0 or less skips the loop and gives null. The caller's handle is written only on a
    // match.
    for (int32_t tipo = 0; tipo < kNumTiposEfecto && id > 0; tipo++) {
        const THandleEfecto candidato{id, tipo};
        if (CEfecto* efecto = BuscarEfecto(&candidato)) {
            if (handle) {
                *handle = candidato;
            }
            return efecto;
        }
    }
    return nullptr;
}

int32_t CGestorEfectos::ContarEnUso(int32_t tipo) const {
    if (!TipoValido(tipo)) {
        return 0;
    }
    int32_t enUso = 0;
    // Counts the flags rather than vivas, so Asignar and Liberar must keep enUso in step with the
    // lists.
    for (const TRanura& ranura : pools[tipo].ranuras) {
        enUso += ranura.enUso ? 1 : 0;
    }
    return enUso;
}

int32_t CGestorEfectos::DarTamPool(int32_t tipo) const {
    return TipoValido(tipo) ? int32_t(pools[tipo].ranuras.size()) : 0;
}

void CGestorEfectos::DibujarContadores(CRenderContext* contexto) const {
    CSalidaEstadisticaContexto salida(contexto);
    DibujarContadores(salida);
}

void CGestorEfectos::DibujarContadores(ISalidaEstadistica& salida) const {
    for (int32_t tipo = 0; tipo < kNumTiposEfecto; tipo++) {
        // The aura's null name must be replaced, because %s needs a real string.
        const char* nombre = NombreTipoEfecto(tipo) ? NombreTipoEfecto(tipo) : kEtiquetaAura;
        const int32_t enUso = ContarEnUso(tipo), tam = DarTamPool(tipo);
        const bool lleno = enUso == tam;
        char texto[96];
        // Both formats take the same three arguments, so one call serves either; longer text is
        // cut to fit the buffer.
        std::snprintf(texto, sizeof(texto), lleno ? "%s: %i de %i. MAX!!!" : "%s: %i de %i",
                      nombre, enUso, tam);
        // Rows are 10 apart, from y = 100 for type 0 to y = 270 for type 17.
        salida.Texto(10, 100 + 10 * tipo, lleno ? 0xFFFF0000 : 0xFFFFFFFF, texto);
    }
}
