// The world's registries and upkeep: projectiles, obstacles, named entities and the visit mark,
// dying soldiers and the removal of critters and structures, the start of play and the small
// queries other parts ask of the world.
#include "map/Fortaleza.h"
#include "map/Obstaculo.h"
#include "map/ZonaPradera.h"
#include "movement/Proyectil.h"
#include "script/ScriptMision.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/CondicionEnte.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "world/ICamara.h"
#include "world/IGestorSonidosJuego.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IReproductorCinematica.h"
#include "world/MarcaBandada.h"
#include "world/Mundo.h"
#include "world/SonidoAmbiente.h"

namespace {

// Nearby troops closer than this refresh their obstacles.
constexpr float kRadioObstaculosCercanos = 10.0f;

}  // namespace

// --- projectiles ---

void CMundo::AnyadirProyectil(CProyectil* proyectil) {
    // Without memory for the node the projectile is not stepped; the index still frees it.
    (void)proyectilesVolando.Anyadir(proyectil->DarId());
}

// The flying list holds ids, not pointers, so membership is settled by id first. A projectile not
// in that list is left alone and the answer is false. On true the object has been destroyed, and
// the caller must drop its pointer.
bool CMundo::QuitarProyectil(CProyectil* proyectil) {
    CLista<int32_t>::TNodo* nodo = proyectilesVolando.Buscar(proyectil->DarId());
    if (!nodo) {
        return false;
    }
    proyectilesVolando.QuitarNodo(nodo);
    DestruirProyectil(proyectil);
    return true;
}

bool CMundo::QuitarProyectilReposo(int32_t id) {
    CLista<int32_t>::TNodo* nodo = proyectilesReposo.Buscar(id);
    if (!nodo) {
        return false;
    }
    proyectilesReposo.QuitarNodo(nodo);
    // The list gives just the id, so the object itself comes from the index.
    DestruirProyectil(indiceProyectiles.Buscar(id));
    return true;
}

bool CMundo::QuitarProyectilReposo(CProyectil* proyectil) {
    return QuitarProyectilReposo(proyectil->DarId());
}

// The shooter is a soldier or a troop.
bool CMundo::HayProyectilEntre(const CEnte* tirador, const CEnte* objetivo) {
    const int32_t idTirador = tirador->DarHandle();
    for (CIteradorLista<int32_t> it(&proyectilesVolando); !it.Terminado(); it.Siguiente()) {
        // An id the index no longer knows is skipped instead of ending the search.
        const CProyectil* proyectil = indiceProyectiles.Buscar(it.DarElemento());
        if (proyectil &&
            (proyectil->DarIdUnidad() == idTirador || proyectil->DarIdTropa() == idTirador) &&
            proyectil->DarIdObjetivo() == objetivo->DarHandle()) {
            return true;
        }
    }
    return false;
}

// --- obstacles ---

int CMundo::AnyadirObstaculo(CObstaculo* obstaculo) {
    // The list comes first, so an obstacle it cannot take never reaches the map's sectors; it is
    // not freed here, and the caller gets -1. On success the answer is the new number of
    // obstacles, so adding to a list of four returns 5.
    if (!obstaculos.Anyadir(obstaculo)) {
        return -1;
    }
    mapa.AnyadirObstaculoASector(obstaculo);
    return obstaculos.DarNumElementos();
}

// An id of -1 means no obstacle, which lets owners without one call this freely.
void CMundo::QuitarObstaculo(int32_t id) {
    if (id == -1) {
        return;
    }
    CObstaculo* obstaculo = tablaObstaculos.Buscar(id);
    // The obstacle of a soldier stands where the soldier stands now.
    if (obstaculo) {
        obstaculo->ActualizarDesdeUnidad();
    }
    // The map is told even when the table does not know the id. For a known obstacle this has to
    // follow the position update above and come before the delete below.
    mapa.DesregistrarObstaculo(id);
    if (!obstaculo) {
        return;
    }
    // Table and list both hold the bare pointer, so both let go of it before the object is freed.
    tablaObstaculos.Quitar(id);
    obstaculos.QuitarNodo(obstaculos.Buscar(obstaculo));
    delete obstaculo;
}

// --- entities ---

void CMundo::RegistrarNombreEnte(CEnte* ente, const char* nombre) {
    // The name leads to the entity's list node, not to the entity itself. An entity with a null
    // name still joins the list but cannot be found by name.
    TNodoEnte* nodo = entesConNombre.Anyadir(ente);
    if (nodo && nombre) {
        // A name already held by another entity keeps pointing at the first one.
        (void)nombresEntes.Insertar(nombre, nodo);
    }
}

// Raising one counter makes the marks of earlier passes stale without touching any entity: after 7
// comes 8, and a mark of 7 no longer matches. At UINT32_MAX the count restarts at 1, and the
// entities in the table are cleared so that an old low mark cannot pass for a new one.
void CMundo::NuevaMarcaVisita() {
    if (marcaVisita < UINT32_MAX) {
        marcaVisita++;
        return;
    }
    marcaVisita = 1;
    for (int slot = 0; slot < kNumSlotsEntes; slot++) {
        if (CEnte* ente = tablaEntes.DarEnteEnSlot(slot)) {
            ente->LimpiarMarcaVisita();
        }
    }
}

void CMundo::DestruirUnidad(CUnidad* unidad) {
    // The interface has to forget the soldier while its handle and special state can still be
    // read, so this comes before the delete.
    IInterfazJuego* interfaz = modoJuego ? modoJuego->DarInterfaz() : nullptr;
    if (interfaz) {
        interfaz->OlvidarUnidad(unidad->DarHandle(), unidad->EsEspecial());
    }
    delete unidad;
}

void CMundo::DestruirEstructura(CEstructura* estructura) {
    // The map withdraws the structure while the object still exists; the delete must stay last.
    mapa.RetirarEstructura(estructura);
    delete estructura;
}

// --- upkeep ---

void CMundo::ActualizarMoribundos() {
    // The index advances only past soldiers that stay. A finished one is replaced by the last of
    // the vector: with A, B, C and A finished, the vector becomes C, B and C is updated next in
    // place 0. Nobody is skipped, but the order is not kept.
    int i = 0;
    while (i < moribundos.DarNumElementos()) {
        CUnidad* unidad = moribundos[i];
        unidad->ActualizarMoribundo();
        if ((unidad->DarFlags() & FLAG_UNIDAD_MUERTE_TERMINADA) == 0) {
            i++;
            continue;
        }
        DestruirUnidad(unidad);
        int ultimo = moribundos.DarNumElementos() - 1;
        moribundos[i] = moribundos[ultimo];
        moribundos.QuitarEn(ultimo);
    }
    // The newly dead join after the loop above, so their first dying update comes with the next
    // call. An id that no longer leads to a soldier is passed over.
    for (int m = 0; m < unidadesMuertas.DarNumElementos(); m++) {
        CEnte* ente = tablaEntes.BuscarHandle(unidadesMuertas[m]);
        CUnidad* unidad = ente ? ente->ComoUnidad() : nullptr;
        if (!unidad) {
            continue;
        }
        unidad->Retirar();
        if (moribundos.Insertar(unidad, -1) != 0) {
            // Without room to play its death it goes at once.
            DestruirUnidad(unidad);
        }
    }
    // An empty vector takes no block, so emptying it cannot fail.
    (void)unidadesMuertas.Init(0, kPasoVectorDinamico);
}

// Soldiers without life are only flagged as dead here, not freed, while dead critters are deleted
// on the spot. The troop's casualty flag spares walking troops that lost nobody, and is lowered
// once its soldiers have been checked.
void CMundo::LimpiarCritters() {
    ParaCadaTropa(civilizaciones, [](CTropa* tropa) {
        if ((tropa->DarFlags() & FLAG_TROPA_CON_BAJAS) == 0) {
            return;
        }
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
            CUnidad* unidad = it.DarElemento();
            if (unidad->DarVida() < 1) {
                unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_MUERTA);
            }
        }
        tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_CON_BAJAS);
    });
    CLista<CCritter*>::TNodo* nodo = critters.DarCabeza();
    while (nodo) {
        // The next node is read first, because the current one may leave the list below.
        CLista<CCritter*>::TNodo* siguiente = nodo->siguiente;
        if (nodo->elemento->DarVida() <= 0) {
            delete nodo->elemento;
            critters.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

void CMundo::LimpiarEstructuras() {
    // The callback answers true for a structure that stays and false for one it has just
    // destroyed, which must not be touched afterwards.
    RecorrerEstructuras([this](CEstructura* estructura) {
        if (!estructura->DebeRetirarse()) {
            return true;
        }
        DestruirEstructura(estructura);
        return false;
    });
}

// The count is tested before it is lowered: a spot with 3 goes to 2, then to 1, and is removed and
// freed in the third call.
void CMundo::ActualizarMarcasBandada() {
    CLista<TMarcaBandada*>::TNodo* nodo = marcasBandada.DarCabeza();
    while (nodo) {
        CLista<TMarcaBandada*>::TNodo* siguiente = nodo->siguiente;
        TMarcaBandada* marca = nodo->elemento;
        // A spot made with no countdown never reaches 1: it stays until the world is reset.
        if (marca->cuenta-- == 1) {
            marcasBandada.QuitarNodo(nodo);
            delete marca;
        }
        nodo = siguiente;
    }
}

// --- start of play, scenery and sound ---

int CMundo::Iniciar() {
    CrearVistaDepuracion();
    ReiniciarVisibilidad(!FlagDepuracionActivo(DEPURACION_VER_TODO), false);
    for (CIteradorLista<CCondicionEnte*> it(&ordenesIniciales); !it.Terminado();
         it.Siguiente()) {
        // The initial orders are applied before the script starts and before the first update, so
        // both find them in force.
        it.DarElemento()->Aplicar(this);
    }
    IniciarSonidosAmbiente();
    CCivilizacion* local = DarCivilizacionLocal();
    ICamara* camara = modoJuego ? modoJuego->DarCamara() : nullptr;
    if (local && camara) {
        camara->MirarPunto(CrearVector2D(static_cast<float>(local->DarPosicionInicialX()),
                                         static_cast<float>(local->DarPosicionInicialZ())),
                           false, false);
    }
    if (modoJuego) {
        modoJuego->ReiniciarTemporizacion();
    }
    if (script) {
        // Starting play cannot fail: a script without program does nothing.
        (void)script->Comenzar();
    }
    Actualizar();
    return 0;
}

// Runs both at the start of play and when a saved game is loaded, once the list of sounds is
// filled. Without a sound service nothing is started.
void CMundo::IniciarSonidosAmbiente() {
    IGestorSonidosJuego* sonidos = DarServicioSonidosJuego();
    if (!sonidos) {
        return;
    }
    for (CIteradorLista<TSonidoAmbiente*> it(&sonidosAmbiente); !it.Terminado(); it.Siguiente()) {
        sonidos->IniciarSonidoAmbiente(*it.DarElemento());
    }
}

void CMundo::CambiarCinematica(IReproductorCinematica* nueva) {
    // The world owns the player it holds: a different one, or null, frees the old. Passing the
    // current one again must not delete it, hence the test.
    if (cinematica != nueva) {
        delete cinematica;
    }
    cinematica = nueva;
}

// Barracks are assigned first. Then a troop standing in a fortress with owner -1 claims it for its
// civilization; fortresses already owned stay as they are, and neutral troops claim none.
void CMundo::AsignarFortalezas() {
    mapa.AsignarCuartelesAFortalezas();
    for (int c = 0; c < civilizaciones.DarNumElementos(); c++) {
        CCivilizacion* civilizacion = civilizaciones[c];
        if (civilizacion->EsNeutral()) {
            continue;
        }
        for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            CFortaleza* fortaleza = mapa.DarFortalezaEnPunto(it.DarElemento()->DarPosicion2D());
            if (fortaleza && fortaleza->duenyo == -1) {
                mapa.PonerDuenyoFortaleza(fortaleza->DarNombre(), civilizacion);
            }
        }
    }
}

// --- queries ---

void CMundo::DarTropasDeGrupo(const char* grupo, CLista<int32_t>* ids) {
    ids->Vaciar();
    ParaCadaTropa(civilizaciones, [=](CTropa* tropa) {
        if (tropa->PerteneceAGrupo(grupo)) {
            // A list that cannot grow keeps the troops found so far.
            (void)ids->Anyadir(tropa->DarHandle());
        }
    });
}

// Troops without soldiers keep their target unchanged. The array needs at least one id, since the
// interface follows the first, whatever others the troops are given.
void CMundo::AvisarCambioTropa(int32_t idViejo, const int32_t* idsNuevos) {
    ParaCadaTropa(civilizaciones, [=](CTropa* tropa) {
        if (tropa->DarUnidades().DarNumElementos() > 0) {
            tropa->SustituirObjetivo(idViejo, idsNuevos);
        }
    });
    if (IInterfazJuego* interfaz = modoJuego ? modoJuego->DarInterfaz() : nullptr) {
        interfaz->SeguirCambioDeId(idViejo, idsNuevos[0]);
    }
}

// The radius comes already squared and the border counts as inside: with 25, a structure 3 by 4
// away has 9 + 16 = 25 and is listed.
void CMundo::DarEstructurasEnRadio(const TVector2D& punto, int32_t radio2, CListaEntes* lista) {
    lista->Vaciar();
    for (int i = 0; i < idsEstructuras.DarNumElementos(); i++) {
        CEstructura* estructura = BuscarEstructura(idsEstructuras[i]);
        if (estructura &&
            estructura->DarPosicion2D().Diferencia(punto).ModuloCuadrado() <=
                static_cast<float>(radio2)) {
            // A list that cannot grow keeps the structures found so far.
            (void)lista->Anyadir(estructura);
        }
    }
}

void CMundo::RefrescarObstaculosCercanos(const TVector2D& punto, int32_t idExento) {
    CListaEntes tropas;
    mapa.BuscarTropasEnRadio(punto, &tropas, kRadioObstaculosCercanos);
    for (CIteradorLista<CEnte*> it(&tropas); !it.Terminado(); it.Siguiente()) {
        // The exact distance is checked again after the map's search, and here the border is
        // outside: a troop 6 by 8 away gives 100, which is not below 100. The exempt troop is left
        // out by its handle.
        CTropa* tropa = it.DarElemento()->ComoTropa();
        if (tropa && tropa->DarHandle() != idExento &&
            tropa->DarPosicion2D().Diferencia(punto).ModuloCuadrado() <
                kRadioObstaculosCercanos * kRadioObstaculosCercanos) {
            tropa->ActualizarObstaculosCercanos();
        }
    }
}

// The coordinates lose their fraction, so 12.9 is looked up as 12. Where several meadows match,
// the first in the vector is returned; where none does, null.
CZonaPradera* CMundo::DarZonaPraderaEnPunto(const TVector2D& punto, int civilizacion) {
    int x = static_cast<int>(punto.x);
    int z = static_cast<int>(punto.z);
    for (int i = 0; i < praderas.DarNumElementos(); i++) {
        if (praderas[i]->TieneMarcaCivilizacion(x, z, civilizacion)) {
            return praderas[i];
        }
    }
    return nullptr;
}

// A script object without a program counts as no script. The saved game uses this answer to decide
// whether the compile's loading steps are counted.
int CMundo::EstadoScript() const {
    return script && script->DarPrograma() ? 1 : 0;
}

void CMundo::MatarCivilizacion(const char* nombre) {
    CCivilizacion* civilizacion = BuscarObjetoPorNombre(nombre);
    if (!civilizacion) {
        return;
    }
    for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado(); it.Siguiente()) {
        for (CIteradorLista<CUnidad*> u(&it.DarElemento()->DarUnidades()); !u.Terminado();
             u.Siguiente()) {
            // Each living soldier takes damage equal to its own life, so one with 35 left receives
            // 35. Those already at zero are not hit again.
            if (u.DarElemento()->DarVida() > 0) {
                u.DarElemento()->RecibirDanyo(u.DarElemento()->DarVida());
            }
        }
    }
}
