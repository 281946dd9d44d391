/*
 * Keeps the registered entities in a map by id and runs their work from it. Each tick first
 * deletes the handed-over entities that have ended, then serves the queued releases, and only then
 * steps what is left with the list's clock. Each frame Interpolar must come before DibujarPasada,
 * because a pass takes only entities marked as interpolated and clears the mark of those it takes.
 * Pooled effects and other entities share the map but end differently: the first go back to the
 * manager's pool, the second are deleted here.
 */
#include "engine3d/effects/ListaEfectos.h"

#include <algorithm>
#include <cmath>

#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EfectoFuegoConHumoNegro.h"
#include "engine3d/effects/EfectoHumoChimenea.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/effects/Turbulencia.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"
#include "world/GeneradorParticulas.h"

namespace {

constexpr uint32_t kMilisegundosSegundo = 1000;
constexpr uint32_t kBrilloSinTerreno = 255;

}  // namespace

CListaEfectos::CListaEfectos() = default;

CListaEfectos::~CListaEfectos() { End(); }

int32_t CListaEfectos::Init(CEscenarioVisual* nuevoEscenario, CCacheTexturas* nuevaCache,
                            CRenderDevice* nuevoDispositivo, plat::GfxSystem* nuevoDirectDraw) {
    // Runs before the pointers are replaced, so an earlier start is taken off the device it was
    // registered with.
    End();
    siguienteId = 0;
    actualizaciones = 0;
    dispositivo = nuevoDispositivo;
    directDraw = nuevoDirectDraw;
    escenario = nuevoEscenario;
    orden.clear();
    // DibujarPasada stops at the same capacity, so filling the order never reallocates during a
    // frame.
    orden.reserve(kCapacidadOrden);
    terreno = nullptr;
    vivas.clear();
    pendientes.clear();
    cache = nuevaCache;
    ultimaVista = nullptr;
    // What was built stays for End to release, as with any failed load.
    iniciada = true;
    int32_t resultado = texturas.Init(cache);
    if (resultado != 0) {
        return resultado;
    }
    gestor = std::make_unique<CGestorEfectos>();
    resultado = gestor->Init(this);
    if (resultado != 0) {
        return resultado;
    }
    // A failed registration does not fail Init; the flag makes End remove only what was really
    // registered.
    registradaDispositivo = dispositivo && dispositivo->RegistrarRecurso(this) == 0;
    return 0;
}

void CListaEfectos::End() {
    if (!iniciada) {
        return;
    }
    entregadas.clear();
    // Must precede the manager's end: the walk asks every entity, pooled ones included, whether it
    // is an effect.
    BorrarPropias();
    pendientes.clear();
    orden.clear();
    if (gestor) {
        gestor->End();
        gestor.reset();
    }
    if (registradaDispositivo) {
        (void)dispositivo->QuitarRecurso(this);
        registradaDispositivo = false;
    }
    ultimaVista = nullptr;
    iniciada = false;
}

// Pooled effects stay with the manager; every other registered entity is the list's.
void CListaEfectos::BorrarPropias() {
    for (auto& [id, entidad] : vivas) {
        if (entidad->IsEfecto() != 1) {
            delete entidad;
        }
    }
    vivas.clear();
}

int32_t CListaEfectos::Restaurar(CRenderDevice& nuevoDispositivo, plat::GfxSystem& sistema) {
    dispositivo = &nuevoDispositivo;
    directDraw = &sistema;
    return 0;
}

int32_t CListaEfectos::Registrar(CEntidadGrafica* entidad) {
    // An id is not reused until the next Init, so an old id cannot reach a newer entity.
    const int32_t id = siguienteId++;
    vivas.emplace(id, entidad);
    entidad->PonerIdRegistro(id);
    return id;
}

void CListaEfectos::Desregistrar(int32_t id) { vivas.erase(id); }

CEntidadGrafica* CListaEfectos::Buscar(int32_t id) const {
    const auto it = vivas.find(id);
    return it == vivas.end() ? nullptr : it->second;
}

uint32_t CListaEfectos::DarPasosSegundo() const {
    const TParametrosMotor* parametros = dispositivo ? dispositivo->DarParametrosTiempo() : nullptr;
    // No device, no parameters or a rate of 0 or below falls back to 15 steps.
    return parametros && parametros->pasosPorSegundo > 0 ? uint32_t(parametros->pasosPorSegundo)
                                                         : kPasosSegundoEfectos;
}

uint32_t CListaEfectos::DarBrilloTerreno(float x, float z) const {
    if (!terreno) {
        return kBrilloSinTerreno;
    }
    const TMallaTerreno& malla = terreno->DarMalla();
    // Brightness is sampled twice per unit: x = 3.3 gives 6.6 and so sample 7, while x = -4 is
    // held at 0 and gives sample 0.
    const auto sx = int32_t(std::lround(2.0f * std::clamp(x, 0.0f, float(malla.ancho))));
    const auto sz = int32_t(std::lround(2.0f * std::clamp(z, 0.0f, float(malla.alto))));
    return terreno->DarBrillo(sx, sz);
}

// --- per tick ---

void CListaEfectos::Actualizar() {
    BorrarEntregadas();
    AtenderLiberaciones();
    // Whole milliseconds: 1000 / 15 gives 66, so the clock reads 0, 66 and 132 on the first three
    // ticks.
    const uint32_t paso = kMilisegundosSegundo / DarPasosSegundo();
    const uint32_t reloj = paso * actualizaciones;
    // An entity may register or unregister others while it steps: walk on from the id.
    for (auto it = vivas.begin(); it != vivas.end();) {
        const int32_t id = it->first;
        it->second->Actualizar(reloj);
        // Finding the next greater id works even if the entity erased itself, and one registered
        // during the walk has a greater id, so it is stepped in this same tick.
        it = vivas.upper_bound(id);
    }
    actualizaciones++;
}

void CListaEfectos::BorrarEntregadas() {
    auto fin = std::remove_if(entregadas.begin(), entregadas.end(), [this](CEntidadGrafica* e) {
        if (e->IsActivo()) {
            return false;
        }
        // Taken out of the map before the delete, so that no later walk meets a dangling pointer.
        Desregistrar(e->DarIdRegistro());
        delete e;
        return true;
    });
    entregadas.erase(fin, entregadas.end());
}

void CListaEfectos::AtenderLiberaciones() {
    if (!gestor) {
        return;
    }
    std::vector<THandleEfecto> terminadas;
    auto fin = std::remove_if(pendientes.begin(), pendientes.end(), [&](TLiberacion& l) {
        // With 2 left, two updates count down to 0 and the third one stops the effect.
        if (l.restantes >= 1) {
            l.restantes--;
            return false;
        }
        CEfecto* efecto = gestor->BuscarEfecto(&l.handle);
        if (!efecto) {
            return true;
        }
        // An effect that is still winding down keeps its entry at 0 and is asked again each tick
        // until it is inactive.
        efecto->Activar(false);
        if (efecto->IsActivo()) {
            return false;
        }
        terminadas.push_back(l.handle);
        return true;
    });
    pendientes.erase(fin, pendientes.end());
    for (const THandleEfecto& handle : terminadas) {
        // Released after the sweep, so these calls cannot change pendientes under remove_if; the
        // new lookup lets a handle queued twice be released only once.
        if (CEfecto* efecto = gestor->BuscarEfecto(&handle)) {
            efecto->Desregistrar();
            gestor->Liberar(&handle);
        }
    }
}

// --- per frame ---

void CListaEfectos::Interpolar(void* contexto, float t) {
    for (auto& [id, entidad] : vivas) {
        if (entidad->IsMostrada()) {
            entidad->Interpolar(contexto, t);
        }
    }
}

void CListaEfectos::DibujarPasada(CRenderContext* vista, int32_t pasada) {
    if (!vista) {
        return;
    }
    ultimaVista = vista;
    orden.clear();
    for (auto& [id, entidad] : vivas) {
        if (entidad->DarPasada() != pasada || !entidad->IsInterpolada()) {
            continue;
        }
        TVector3 minimo, maximo;
        entidad->DarCaja(&minimo, &maximo);
        const bool dentro = vista->TestCaja(minimo, maximo) != kVisibleFuera;
        entidad->PonerVista(dentro);
        // Cleared for culled entities too, so without another Interpolar they are not considered
        // in a second call.
        entidad->PonerInterpolada(false);
        // Past 4096 visible entities the later ids are left out of this pass.
        if (dentro && int32_t(orden.size()) < kCapacidadOrden) {
            orden.push_back(entidad);
        }
    }
    // Greater keys first by a strict order; equal keys keep registration order.
    std::stable_sort(orden.begin(), orden.end(), [](CEntidadGrafica* a, CEntidadGrafica* b) {
        return a->DarClaveOrden() > b->DarClaveOrden();
    });
    for (CEntidadGrafica* entidad : orden) {
        if (entidad->IsMostrada() && entidad->IsVista()) {
            entidad->Dibujar(vista);
        }
    }
}

// --- releases ---

int32_t CListaEfectos::EncolarLiberacion(const THandleEfecto* handle, int32_t pendientesTras) {
    pendientes.push_back({pendientesTras, *handle});
    return int32_t(pendientes.size());
}

void CListaEfectos::CancelarLiberacion(const THandleEfecto* handle) {
    const auto it = std::find_if(pendientes.begin(), pendientes.end(),
                                 [handle](const TLiberacion& l) { return l.handle.id == handle->id; });
    if (it != pendientes.end()) {
        pendientes.erase(it);
    }
}

void CListaEfectos::EntregarEntidad(CEntidadGrafica* entidad) {
    // Nothing is deleted here: the next Actualizar does that, or a later one if the entity is
    // still winding down.
    entregadas.push_back(entidad);
    entidad->Activar(false);
}

void CListaEfectos::DetenerEfectosCercanos(const TVector3* punto, float radio, int32_t tipo) {
    for (auto& [id, entidad] : vivas) {
        if (entidad->IsEfecto() != 1) {
            continue;
        }
        auto* efecto = static_cast<CEfecto*>(entidad);
        if (efecto->DarTipo() == tipo && efecto->DarPosicion().Restar(*punto).Modulo() <= radio) {
            efecto->Activar(false);
        }
    }
}

// --- the mission's generators ---

int32_t CListaEfectos::LanzarGeneradorParticulas(const TGeneradorParticulas& generador,
                                                 ICampoViento* viento, int32_t* idEfecto) {
    *idEfecto = -1;
    const bool chimenea = generador.tipo == GENERADOR_HUMO_CHIMENEA;
    if (!gestor || (!chimenea && generador.tipo != GENERADOR_FUEGO)) {
        return -1;
    }
    THandleEfecto handle;
    CEfecto* efecto =
        gestor->LanzarEfecto(chimenea ? EFECTO_HUMO_CHIMENEA : EFECTO_FUEGO_CON_HUMO_NEGRO, &handle,
                             &generador.posicion, nullptr, 0);
    if (!efecto) {
        return -1;
    }
    // Null when there is no wind or it is of another class; the effect is then started with a null
    // turbulence.
    auto* turbulencia = dynamic_cast<CTurbulencia*>(viento);
    // A generator that gives a value smokes dark.
    const bool oscuro = generador.valor != -1;
    const int32_t resultado =
        chimenea ? static_cast<CEfectoHumoChimenea*>(efecto)->Init(this, turbulencia, &oscuro)
                 : static_cast<CEfectoFuegoConHumoNegro*>(efecto)->Init(this, turbulencia, nullptr,
                                                                         nullptr);
    if (resultado != 0) {
        // A failed start gives the instance back to the pool, and the caller's id stays -1.
        gestor->Liberar(&handle);
        return resultado;
    }
    efecto->Registrar();
    efecto->Activar(true);
    efecto->PonerPosicion(generador.posicion);
    efecto->PonerIntensidad(generador.escala);
    *idEfecto = handle.id;
    return 0;
}

void CListaEfectos::PonerColorEfecto(int32_t id, uint32_t color) {
    if (CEfecto* efecto = gestor ? gestor->BuscarPorId(id) : nullptr) {
        efecto->PonerColor(color);
    }
}

void CListaEfectos::LiberarEfecto(int32_t id) {
    THandleEfecto handle;
    if (CEfecto* efecto = gestor ? gestor->BuscarPorId(id, &handle) : nullptr) {
        // Unregistered first, so the map does not go on stepping an instance that is back in the
        // pool.
        efecto->Desregistrar();
        gestor->Liberar(&handle);
    }
}
