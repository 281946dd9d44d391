// The world's effect service over the pools: the simulation holds handles and reaches the
// instances only through them, so a handle released or taken over reaches nothing.
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/EfectoFuegoConHumoPradera.h"
#include "engine3d/effects/EfectoOndaAgua.h"
#include "engine3d/effects/GestorEfectos.h"
#include "render/draw/RenderContext.h"

int32_t CGestorEfectos::LanzarEfecto(int32_t tipo, const TVector3& punto, int32_t vista,
                                     int32_t prioridad) {
    // For callers that keep only the id: a failed launch yields the id of an empty handle.
    return LanzarEfectoPrioridad(tipo, punto, vista, prioridad).id;
}

// The simulation has no view of its own: a non-zero vista stands for the latest pass's.
TManejadorEfecto CGestorEfectos::LanzarEfectoPrioridad(int32_t tipo, const TVector3& punto,
                                                       int32_t vista, int32_t prioridad) {
    THandleEfecto handle;
    // A zero vista, a missing owner or an owner that has drawn no pass yet all leave the context
    // null.
    CRenderContext* contexto = vista != 0 && dueno ? dueno->DarUltimaVista() : nullptr;
    if (!LanzarEfecto(tipo, &handle, &punto, contexto, uint32_t(prioridad))) {
        return {};
    }
    return handle;
}

void CGestorEfectos::RegistrarEfecto(int32_t handle) {
    THandleEfecto encontrado;
    // The id alone is not enough for RegistrarManejador, which finds the slot by the full handle,
    // so the lookup fills that in first.
    if (BuscarPorId(handle, &encontrado)) {
        RegistrarManejador(encontrado);
    }
}

void CGestorEfectos::PonerOpcionEfecto(int32_t handle, uint32_t opcion) {
    if (CEfecto* efecto = BuscarPorId(handle)) {
        // Only option 1 switches the terrain light on; 0, 2 or any other value switches it off.
        efecto->PonerLuzTerreno(opcion == 1);
    }
}

int CGestorEfectos::TestEsfera(const TVector3& centro, float radio) {
    CRenderContext* vista = dueno ? dueno->DarUltimaVista() : nullptr;
    return vista ? vista->TestEsfera(centro, radio) : kEsferaDentro;
}

void CGestorEfectos::IniciarFuegoPradera(int32_t handle,
                                         const float (&fuego)[kParametrosFuegoPradera],
                                         const float (&humo)[kParametrosFuegoPradera]) {
    THandleEfecto encontrado;
    // An unknown id gives null and an effect of another type fails the cast, so both leave through
    // the single check on ranura.
    auto* pradera = dynamic_cast<CEfectoFuegoConHumoPradera*>(BuscarPorId(handle, &encontrado));
    TRanura* ranura = pradera ? BuscarRanura(encontrado) : nullptr;
    if (!ranura) {
        return;
    }
    // The six values are taken by position, so the order in the arrays must match the order of the
    // structs' fields.
    const TParamsFuegoPradera llamas{fuego[0], fuego[1], fuego[2], fuego[3], fuego[4], fuego[5]};
    const TParamsHumoPradera nubes{humo[0], humo[1], humo[2], humo[3], humo[4], humo[5]};
    // Only a result of 0 counts as configured; after a failure RegistrarManejador will try the
    // type's defaults instead.
    ranura->configurada = pradera->Init(dueno, nullptr, &llamas, &nubes) == 0;
}

void CGestorEfectos::AnyadirPuntoEfecto(int32_t handle, TPuntoEfecto* punto) {
    if (CEfecto* efecto = punto ? BuscarPorId(handle) : nullptr) {
        efecto->AnyadirPunto(punto);
    }
}

void CGestorEfectos::QuitarPuntoEfecto(int32_t handle, TPuntoEfecto* punto) {
    if (CEfecto* efecto = punto ? BuscarPorId(handle) : nullptr) {
        efecto->QuitarPunto(punto);
    }
}

// Each type reads the blocks it has records for; a later block of a launch builds on the earlier
// ones, so a first one that is not block 0 starts from the type's defaults.
void CGestorEfectos::ConfigurarEfecto(const TManejadorEfecto& efecto, int bloque,
                                      const TParametrosEfecto& parametros) {
    TRanura* ranura = BuscarRanura(efecto);
    if (!ranura) {
        return;
    }
    CEfecto* instancia = ranura->instancia.get();
    // If block 2 comes first, block 0 runs with null parameters and then block 2 with the given
    // ones; if block 0 comes first, it runs once, with the given ones.
    if (!ranura->configurada && bloque != 0 &&
        instancia->ConfigurarBloque(0, dueno, nullptr, nullptr) != 0) {
        return;
    }
    // The flag follows the latest block: one that fails clears it, so the next non-zero block
    // starts from the defaults again.
    ranura->configurada = instancia->ConfigurarBloque(bloque, dueno, nullptr, &parametros) == 0;
}

void CGestorEfectos::RegistrarManejador(const TManejadorEfecto& efecto) {
    TRanura* ranura = BuscarRanura(efecto);
    if (!ranura) {
        return;
    }
    // Configuration has to succeed before the instance joins the list; on failure it stays
    // unregistered and a later call can try again. An instance already configured keeps its
    // parameters.
    if (!ranura->configurada &&
        ranura->instancia->Configurar(dueno, nullptr, nullptr) != 0) {
        return;
    }
    ranura->configurada = true;
    ranura->instancia->Registrar();
    ranura->instancia->Estallar();
}

void CGestorEfectos::DesregistrarManejador(const TManejadorEfecto& efecto) {
    if (CEfecto* instancia = BuscarEfecto(&efecto)) {
        instancia->Desregistrar();
    }
}

bool CGestorEfectos::EstaRegistrado(const TManejadorEfecto& efecto) {
    const CEfecto* instancia = BuscarEfecto(&efecto);
    // A live handle is not enough: the instance's id must also be in the owner's map of registered
    // entities.
    return instancia && dueno && dueno->IsRegistrado(instancia->DarIdRegistro());
}

void CGestorEfectos::ActivarEfecto(const TManejadorEfecto& efecto, bool activo) {
    if (CEfecto* instancia = BuscarEfecto(&efecto)) {
        instancia->Activar(activo);
    }
}

bool CGestorEfectos::EstaActivoEfecto(const TManejadorEfecto& efecto) {
    const CEfecto* instancia = BuscarEfecto(&efecto);
    return instancia && instancia->IsActivo();
}

void CGestorEfectos::ReiniciarEfecto(const TManejadorEfecto& efecto, const TVector3& punto) {
    TRanura* ranura = BuscarRanura(efecto);
    // Restarts from the defaults even when the slot was already configured with other parameters;
    // if that fails, neither the flag nor the position is changed here.
    if (ranura && ranura->instancia->Configurar(dueno, nullptr, nullptr) == 0) {
        ranura->configurada = true;
        ranura->instancia->Colocar(punto);
    }
}

void CGestorEfectos::ColocarEfecto(const TManejadorEfecto& efecto, const TVector3& punto) {
    if (CEfecto* instancia = BuscarEfecto(&efecto)) {
        // Moves the effect with PonerPosicion, while PonerPuntoInicioEfecto and ReiniciarEfecto go
        // through Colocar.
        instancia->PonerPosicion(punto);
    }
}

void CGestorEfectos::PonerPuntoInicioEfecto(const TManejadorEfecto& efecto,
                                            const TVector3& punto) {
    if (CEfecto* instancia = BuscarEfecto(&efecto)) {
        instancia->Colocar(punto);
    }
}

void CGestorEfectos::PonerIntensidadEfecto(const TManejadorEfecto& efecto, float intensidad) {
    if (CEfecto* instancia = BuscarEfecto(&efecto)) {
        instancia->PonerIntensidad(intensidad);
    }
}

void CGestorEfectos::MostrarEfecto(const TManejadorEfecto& efecto, bool mostrado) {
    if (CEfecto* instancia = BuscarEfecto(&efecto)) {
        instancia->PonerMostrada(mostrado);
    }
}

void CGestorEfectos::PonerModoEfecto(const TManejadorEfecto& efecto, int32_t modo) {
    if (CEfecto* instancia = BuscarEfecto(&efecto)) {
        instancia->PonerModo(modo);
    }
}

bool CGestorEfectos::EmitirOndaAgua(const TManejadorEfecto& efecto, const TVector3& punto,
                                    float paso, const TManejadorEfecto& maestra) {
    // A handle that reaches nothing and an effect of another type both give false.
    auto* onda = dynamic_cast<CEfectoOndaAgua*>(BuscarEfecto(&efecto));
    if (!onda) {
        return false;
    }
    // Id 0 stands for no master; a master whose handle no longer reaches an instance is also
    // passed as null.
    CEfecto* objetivo = maestra.id != 0 ? BuscarEfecto(&maestra) : nullptr;
    return onda->Avanzar(punto.x, punto.y, punto.z, paso, objetivo);
}

void CGestorEfectos::LiberarTrasActualizaciones(const TManejadorEfecto& efecto,
                                                int32_t actualizaciones) {
    // A dead handle is never queued, and the list looks the handle up again when its turn comes,
    // since it may die while waiting.
    if (dueno && BuscarEfecto(&efecto)) {
        (void)dueno->EncolarLiberacion(&efecto, actualizaciones);
    }
}
