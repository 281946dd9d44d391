/*
 * Lays a blinding zone on a point of the map after a prayer. Actualizar goes through placing,
 * paying and praying, the activation countdown and the laying of the zone, one step per update.
 * The point and the countdown are set in Iniciar and saved with the action, so a restored action
 * can go on from its step. No target troop is involved: the base start receives null.
 */
#include "combat/actions/AccionCegarZona.h"

#include "base/Geometria.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefHabilidad.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/AlturasTerreno.h"
#include "world/Mundo.h"

int CAccionCegarZona::Iniciar(CTropa* tropa, const TVector2D& punto, const char* nombre) {
    const int resultado = CAccionHabilidadBase::Iniciar(tropa, nullptr, nombre);
    if (resultado != 0) {
        return resultado;
    }
    nPaso = 0;
    nTipo = ACCION_CEGAR_ZONA;
    nCuentaActivacion = pDefHabilidad->tiempoActivacion;
    vPunto = punto;
    PonerEnCurso();
    return 0;
}

bool CAccionCegarZona::Actualizar() {
    return Paso([this] {
        if (!pTropa || !pDefHabilidad) {
            return true;
        }
        bool terminada = false;
        switch (nPaso) {
        case 0: Situar(); break;
        case 1:
            GastarManaPuntualTropa();
            nPaso = 2;
            pTropa->RezarUnidades();
            break;
        // The step stays at 2 until the count has run out, and the zone is laid in the update
        // after that.
        case 2: nPaso = Descontar(&nCuentaActivacion) ? 3 : 2; break;
        default:
            Colocar();
            ReposarUnidades();
            terminada = true;
            break;
        }
        (void)CostesYCondiciones();
        // The costs and conditions are evaluated after each step, but their result is dropped;
        // only the last step ends the action.
        return terminada;
    });
}

// A troop already in range stops; one out of range prays where it stands all the same.
void CAccionCegarZona::Situar() {
    const float rango = pDefHabilidad->rangoMaximo;
    if (DistanciaPlano2(pTropa->DarPosicion2D(), vPunto) < rango * rango) {
        (void)pTropa->DarControl().Parar();
    }
    nPaso = 1;
}

// Adds the zone at ground height and then makes nearby troops not allied with the caster's
// civilization recompute their vision. That order matters, because a recomputation before the zone
// existed would not take it into account.
void CAccionCegarZona::Colocar() {
    CMundo* mundo = pTropa->DarMundo();
    const CCivilizacion* propia = pTropa->DarCivilizacion();
    if (!mundo || !propia) {
        return;
    }
    const float altura = mundo->DarAlturasTerreno().DarAltura(vPunto.x, vPunto.z);
    (void)mundo->AnyadirZonaCegadora(propia->DarIndice(), CrearVector3(vPunto.x, altura, vPunto.z),
                                     static_cast<int32_t>(pDefHabilidad->rangoEfecto),
                                     pDefHabilidad->tiempoBloqueoVisionTarget, 0, nullptr);
    CListaEntes cercanas;
    // The search reaches twice the effect radius, 12 for a radius of 6, so troops standing outside
    // the zone refresh their sight too.
    mundo->DarMapa().BuscarTropasEnRadio(vPunto, &cercanas, 2.0f * pDefHabilidad->rangoEfecto);
    for (CIteradorLista<CEnte*> it(&cercanas); !it.Terminado(); it.Siguiente()) {
        CTropa* tropa = it.DarElemento()->ComoTropa();
        // Troops without a civilization are skipped along with allied ones.
        const CCivilizacion* suya = tropa ? tropa->DarCivilizacion() : nullptr;
        if (suya && !CivilizacionesAliadas(suya, propia)) {
            tropa->ActualizarVision();
        }
    }
    cercanas.Init();
}

int CAccionCegarZona::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The base ability's state is handled by its own Serializar; these two fields belong to this
    // class, and their order is part of the saved layout.
    return SerializarSobre(
        archivo, contexto, [&] { return CAccionHabilidadBase::Serializar(archivo, contexto); },
        [this](CArchivo* a, int* resultado) {
            SerializarCampo32(a, resultado, &nCuentaActivacion);
            SerializarCampoPunto(a, resultado, &vPunto);
        });
}
