/*
 * Rebuilds, draws and saves the clusters of allied troops in combat. A rebuild drops the old
 * clusters, gathers the engaged troops of the area, groups them by nearness and turns each group
 * into a record with its mean centre and the enemies around it. Troop pointers live only during
 * the rebuild; the records keep ids, so a troop that dies later leaves no dangling pointer here.
 * The centurion and medic of a record start at -1 and are written from outside through the cluster
 * list, so each rebuild forgets them.
 */
#include "ai/groups/GruposContacto.h"

#include <cmath>
#include <new>

#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/ConsultasTropa.h"
#include "base/Archivo.h"
#include "base/Cuaternion.h"
#include "map/IRenderContext.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ConsultasMundo.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr uint32_t kColorGrupo = 0x3FFF007F;
// Sides of the polygon that draws a cluster.
constexpr int kLadosCirculo = 16;
// Saved bytes of a cluster without its list items: index, centre, radius, two counts and the
// centurion and medic.
constexpr int64_t kBytesGrupo = 32;

// A troop without a civilization is never an enemy, and neither is one of the same player or of an
// allied civilization.
bool EsEnemigoDe(const CTropa& tropa, const CTropa& primera) {
    const CCivilizacion* suya = tropa.DarCivilizacion();
    const CCivilizacion* nuestra = primera.DarCivilizacion();
    if (&tropa == &primera || !suya || !nuestra) {
        return false;
    }
    return suya->DarJugador() != nuestra->DarJugador() && !CivilizacionesAliadas(suya, nuestra);
}

}  // namespace

int CGruposContacto::Init(CAreaCeldas* nuevaArea, CMundo* nuevoMundo) {
    // Ending first means that a failed call also leaves the object empty and inactive.
    End();
    if (!nuevaArea || !nuevoMundo) {
        return 1;
    }
    Enlazar(nuevaArea, nuevoMundo);
    activo = true;
    return 0;
}

void CGruposContacto::End() {
    Liberar();
    activo = false;
}

// Both pointers are only borrowed, and neither the clusters nor the active flag change here.
void CGruposContacto::Enlazar(CAreaCeldas* nuevaArea, CMundo* nuevoMundo) {
    area = nuevaArea;
    mundo = nuevoMundo;
}

void CGruposContacto::Liberar() {
    // The list holds plain pointers, so the clusters are deleted before their nodes go.
    for (auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    grupos.Vaciar();
}

void CGruposContacto::Reconstruir() {
    // Old clusters go even when the object is inactive or unbound, so stale ones are never left to
    // read.
    Liberar();
    if (!activo || !area || !mundo) {
        return;
    }
    CListaTropas tropas;
    ListarTropasEnCombate(&tropas);
    CGruposTropas cercanas;
    AgruparTropasCercanas(&tropas, &cercanas, static_cast<float>(kRadio));
    for (const auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        AnyadirGrupo(*nodo->elemento);
    }
    // The temporary lists can go now, since AnyadirGrupo copied ids and positions out of them.
    LiberarListaDeListas(&cercanas);
}

void CGruposContacto::ListarTropasEnCombate(CLista<CTropa*>* tropas) const {
    for (int32_t i = 0; i < area->DarNumEntradas(); ++i) {
        const TEntradaTropa& entrada = area->DarEntrada(i);
        if (!(entrada.banderas & ENTRADA_ALIADA)) {
            continue;
        }
        CTropa* tropa = BuscarTropaViva(mundo, entrada.id);
        // One condition is enough: a troop that is shot at without fighting back counts as in
        // combat too.
        if (tropa && (EstaTropaComprometida(tropa) || NumAtacantesDistanciaTropa(tropa, true) > 0)) {
            (void)tropas->Anyadir(tropa);
        }
    }
}

void CGruposContacto::AnyadirGrupo(const CLista<CTropa*>& tropas) {
    const auto* cabeza = tropas.DarCabeza();
    auto* grupo = new (std::nothrow) TGrupoContacto;
    // The tests run in this order so that an empty group never enters the list, which also keeps
    // the division by the member count below from dividing by zero. Deleting a null pointer is
    // harmless.
    if (!cabeza || !grupo || !grupos.Anyadir(grupo)) {
        delete grupo;
        return;
    }
    // Taken after the insertion, so the first cluster gets 1 - 1 = 0.
    grupo->indice = grupos.DarNumElementos() - 1;
    float sumaX = 0.0f;
    float sumaZ = 0.0f;
    for (const auto* nodo = cabeza; nodo; nodo = nodo->siguiente) {
        const TVector2D posicion = nodo->elemento->DarPosicion2D();
        sumaX += posicion.x;
        sumaZ += posicion.z;
        (void)grupo->miembros.Anyadir(nodo->elemento->DarHandle());
    }
    // Members at x 10, 12 and 17 give a centre x of 39 / 3 = 13.
    const float cuenta = static_cast<float>(tropas.DarNumElementos());
    grupo->centroX = sumaX / cuenta;
    grupo->centroZ = sumaZ / cuenta;
    grupo->radio = DarRadio();
    // The head troop stands for the side of the whole cluster. The centre must be set before this
    // call, which searches around it.
    BuscarEnemigosCercanos(cabeza->elemento, grupo);
}

void CGruposContacto::BuscarEnemigosCercanos(const CTropa* primera, TGrupoContacto* grupo) const {
    CListaEntes entes;
    const float radio = DarRadio();
    mundo->DarMapa().BuscarTropasEnRadio(CrearVector2D(grupo->centroX, grupo->centroZ), &entes,
                                         radio);
    for (const auto* nodo = entes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        if (!tropa || !EsEnemigoDe(*tropa, *primera)) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        const float dx = posicion.x - grupo->centroX;
        const float dz = posicion.z - grupo->centroZ;
        // Squared distances avoid a root and the border counts as inside: with radius 8, offsets 6
        // and 5 give 61, within 64, while 6 and 6 give 72 and are left out.
        if (dx * dx + dz * dz <= radio * radio) {
            (void)grupo->enemigosCercanos.Anyadir(tropa->DarHandle());
        }
    }
}

// Expects a real entity id, because -1 equals the value of a cluster that has no centurion yet.
bool CGruposContacto::EsCenturionAsignado(int32_t id) const {
    for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->centurion == id) {
            return true;
        }
    }
    return false;
}

bool CGruposContacto::EsMedicoAsignado(int32_t id) const {
    for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->medico == id) {
            return true;
        }
    }
    return false;
}

void CGruposContacto::DibujarDebug(IRenderContext* contexto) const {
    if (!contexto) {
        return;
    }
    for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TGrupoContacto& grupo = *nodo->elemento;
        TVector3 puntos[kLadosCirculo];
        for (int i = 0; i < kLadosCirculo; ++i) {
            // Clockwise seen from above, so that the fill faces the camera.
            const float angulo = -6.2831855f * static_cast<float>(i) / kLadosCirculo;
            // The points lie at height 0, a sixteenth of a turn apart; point 4 is at minus a
            // quarter turn, which is the centre z less the radius.
            puntos[i] = CrearVector3(grupo.centroX + grupo.radio * std::cos(angulo), 0.0f,
                                     grupo.centroZ + grupo.radio * std::sin(angulo));
        }
        contexto->DibujarPoligono3D(kLadosCirculo, puntos, kColorGrupo);
    }
}

int CGruposContacto::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        Liberar();
        mundo = contexto ? contexto->DarMundo() : nullptr;
        area = contexto ? contexto->DarAreaCeldas() : nullptr;
    }
    int32_t cuenta = grupos.DarNumElementos();
    // A loaded count is checked against the smallest size of a cluster before anything is
    // allocated, so a damaged count cannot start a huge load.
    if (archivo->SerializarEntero(&cuenta) != 0 ||
        (leyendo && !CuentaLegible(archivo, cuenta, kBytesGrupo))) {
        Liberar();
        return 1;
    }
    auto* nodo = grupos.DarCabeza();
    for (int32_t i = 0; i < cuenta; ++i) {
        TGrupoContacto* grupo = leyendo ? new (std::nothrow) TGrupoContacto : nodo->elemento;
        // A new cluster joins the list before its fields are read, so that Liberar also frees it
        // when the reading fails.
        if (leyendo && (!grupo || !grupos.Anyadir(grupo))) {
            delete grupo;
            Liberar();
            return 1;
        }
        if (SerializarGrupo(archivo, grupo) != 0) {
            if (leyendo) {
                Liberar();
            }
            return 1;
        }
        // Only a save walks existing nodes; a load appends and has no node to follow.
        nodo = leyendo ? nullptr : nodo->siguiente;
    }
    if (leyendo) {
        activo = true;
    }
    return 0;
}

// The same calls read and write, so their order is the saved layout and changing it breaks
// existing saves. The first failure is carried in the result to the end.
int CGruposContacto::SerializarGrupo(CArchivo* archivo, TGrupoContacto* grupo) {
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &grupo->indice);
    SerializarFinitosSiOk(archivo, &resultado, {&grupo->centroX, &grupo->centroZ, &grupo->radio});
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&grupo->miembros);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&grupo->enemigosCercanos);
    }
    SerializarSiOk32(archivo, nullptr, &resultado, &grupo->centurion);
    SerializarSiOk32(archivo, nullptr, &resultado, &grupo->medico);
    return resultado;
}
