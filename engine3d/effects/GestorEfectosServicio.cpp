// The world's effect service over the pools: the simulation holds handles and reaches the
// instances only through them, so a handle released or taken over reaches nothing.
#include "engine3d/effects/Efecto.h"
#include "engine3d/effects/GestorEfectos.h"
#include "render/draw/RenderContext.h"

int32_t CGestorEfectos::LanzarEfecto(int32_t tipo, const TVector3& punto, int32_t vista,
                                     int32_t prioridad) {
    return LanzarEfectoPrioridad(tipo, punto, vista, prioridad).id;
}

// The simulation has no view of its own: a non-zero vista stands for the latest pass's.
TManejadorEfecto CGestorEfectos::LanzarEfectoPrioridad(int32_t tipo, const TVector3& punto,
                                                       int32_t vista, int32_t prioridad) {
    THandleEfecto handle;
    CRenderContext* contexto = vista != 0 && dueno ? dueno->DarUltimaVista() : nullptr;
    if (!LanzarEfecto(tipo, &handle, &punto, contexto, uint32_t(prioridad))) {
        return {};
    }
    return handle;
}

void CGestorEfectos::RegistrarEfecto(int32_t handle) {
    THandleEfecto encontrado;
    if (BuscarPorId(handle, &encontrado)) {
        RegistrarManejador(encontrado);
    }
}

void CGestorEfectos::PonerOpcionEfecto(int32_t handle, uint32_t opcion) {
    if (CEfecto* efecto = BuscarPorId(handle)) {
        efecto->PonerLuzTerreno(opcion == 1);
    }
}

int CGestorEfectos::TestEsfera(const TVector3& centro, float radio) {
    CRenderContext* vista = dueno ? dueno->DarUltimaVista() : nullptr;
    return vista ? vista->TestEsfera(centro, radio) : kEsferaDentro;
}

// Block 0 is the type's own set-up; the types built here read no further block.
void CGestorEfectos::ConfigurarEfecto(const TManejadorEfecto& efecto, int bloque,
                                      const TParametrosEfecto& parametros) {
    TRanura* ranura = BuscarRanura(efecto);
    if (!ranura || bloque != 0) {
        return;
    }
    ranura->configurada = ranura->instancia->Configurar(dueno, nullptr, &parametros) == 0;
}

void CGestorEfectos::RegistrarManejador(const TManejadorEfecto& efecto) {
    TRanura* ranura = BuscarRanura(efecto);
    if (!ranura) {
        return;
    }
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
    if (ranura && ranura->instancia->Configurar(dueno, nullptr, nullptr) == 0) {
        ranura->configurada = true;
        ranura->instancia->Colocar(punto);
    }
}

void CGestorEfectos::ColocarEfecto(const TManejadorEfecto& efecto, const TVector3& punto) {
    if (CEfecto* instancia = BuscarEfecto(&efecto)) {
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

void CGestorEfectos::LiberarTrasActualizaciones(const TManejadorEfecto& efecto,
                                                int32_t actualizaciones) {
    if (dueno && BuscarEfecto(&efecto)) {
        (void)dueno->EncolarLiberacion(&efecto, actualizaciones);
    }
}
