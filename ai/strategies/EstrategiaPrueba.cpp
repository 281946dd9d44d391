/*
 * Runs one side with two tactics it owns, built together with the brain: one holds a village, the
 * other explores. Both pointers stay null until IniciarCerebro finds a world, a civilization with
 * troops and at least one village, so the code that uses them tests them first. Init, End and a
 * new brain free the pair.
 */
#include "ai/strategies/EstrategiaPrueba.h"

#include "ai/tactics/TacticaExploracion3.h"
#include "ai/tactics/TacticaGestionPueblo2.h"
#include "map/MapaLogico.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

const char kNombrePuebloPrueba[] = "PUEBLO_CHUNGO";

CEstrategiaPrueba::~CEstrategiaPrueba() { End(); }

int CEstrategiaPrueba::Init(CMundo* mundo) {
    LiberarTacticas();
    return CEstrategia::Init(mundo, nullptr);
}

void CEstrategiaPrueba::Update() {
    CEstrategia::Update();
    if (pueblo) {
        pueblo->Update();
    }
    if (exploracion) {
        exploracion->Update();
    }
}

void CEstrategiaPrueba::End() {
    // The tactics were initialised with the brain, so they are freed before the base ends.
    LiberarTacticas();
    CEstrategia::End();
}

void CEstrategiaPrueba::LiberarTacticas() {
    delete pueblo;
    pueblo = nullptr;
    delete exploracion;
    exploracion = nullptr;
}

int CEstrategiaPrueba::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarEnBloque(archivo, contexto);
}

void CEstrategiaPrueba::IniciarCerebro() {
    CEstrategia::IniciarCerebro();
    LiberarTacticas();
    CMundo* mundo = DarMundo();
    CCivilizacion* civilizacion = DarCivilizacion();
    // The first troop's position is the point ElegirPueblo measures from, so a side without troops
    // stops here. Both tactics are null at this moment and stay so.
    if (!mundo || !civilizacion || !DarCerebro() || !civilizacion->DarTropas().DarCabeza() ||
        mundo->DarMapa().DarPueblos().DarNumElementos() == 0) {
        return;
    }
    const CTropa* primera = civilizacion->DarTropas().DarCabeza()->elemento;
    pueblo = new CTacticaGestionPueblo2;
    // A handle that names no village leaves the side without a village tactic.
    if (pueblo->Init(mundo, civilizacion, DarCerebro(), ElegirPueblo(primera->DarPosicion2D()),
                     -1) != 0) {
        delete pueblo;
        pueblo = nullptr;
    }
    exploracion = new CTacticaExploracion3;
    (void)exploracion->Init(DarCerebro());
    // The troops are shared out before Start, so the village tactic starts with its troops already
    // added.
    RepartirTropas();
    if (pueblo) {
        (void)pueblo->Start();
    }
}

int32_t CEstrategiaPrueba::ElegirPueblo(const TVector2D& punto) const {
    CMundo* mundo = DarMundo();
    const CMundo::TNodoEnte* nodo = mundo->DarNombresEntes().BuscarElemento(kNombrePuebloPrueba);
    // An entity bearing the name counts only if it is a structure; otherwise the nearest village
    // is taken.
    if (nodo && nodo->elemento && nodo->elemento->DarTipo() == TIPO_EA) {
        return nodo->elemento->DarHandle();
    }
    const CPueblo* cercano = mundo->DarMapa().DarPuebloMasCercano(punto);
    return cercano ? cercano->DarHandle() : -1;
}

void CEstrategiaPrueba::RepartirTropas() {
    for (CIteradorLista<CTropa*> it(&DarCivilizacion()->DarTropas()); !it.Terminado();
         it.Siguiente()) {
        const CTropa* tropa = it.DarElemento();
        // Without a village tactic the target of a troop that does not explore is null, and that
        // troop is given to neither tactic.
        CTactica* destino = tropa->EsExploradora() ? static_cast<CTactica*>(exploracion)
                                                   : static_cast<CTactica*>(pueblo);
        if (destino) {
            destino->AddTropa(tropa->DarHandle(), nullptr);
        }
    }
}
