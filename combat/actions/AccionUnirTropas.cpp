/*
 * Gathers troops round a leader and then moves soldiers between them, either to fill troops up or
 * to even them out. Iniciar makes a leader when it gets a list of ids and a follower when it gets
 * a guide; Reclutar builds the followers through the same Iniciar. On ticks when its troop is
 * quiet, a follower walks to the leader, while the leader checks who still follows and runs
 * Transferir once they are together. The guide's id, -1 in the leader itself, tells the two roles
 * apart.
 */
#include "combat/actions/AccionUnirTropas.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/Archivo.h"
#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "troops/Tropa.h"

namespace {

// Room the id lists start with and grow by.
constexpr int kPasoListas = 32;
// Troops within 4 of the leader (squared) on the same level are gathered.
constexpr float kReunida2 = 16.0f;

int32_t Cuenta(const CTropa* tropa) { return tropa->DarNumUnidadesFormacion(); }
int32_t Tamano(const CTropa* tropa) { return tropa->DarUnidadesCompletas(); }

// The troop takes the formation anew and forms in it.
void Reformar(CTropa* tropa, const CDefFormacion* formacion) {
    tropa->DarControl().PonerFormacion(formacion, false);
    tropa->DarControl().Formar(false);
}

// The entry goes, the last one taking its place.
void QuitarConUltima(std::vector<CTropa*>* lista, size_t indice) {
    (*lista)[indice] = lista->back();
    lista->pop_back();
}

}  // namespace

int CAccionUnirTropas::Iniciar(CTropa* tropa, const int32_t* ids, int32_t numIds, int32_t modo,
                               const CTropa* guia) {
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        return resultado;
    }
    (void)aIdsTropas.Init(kPasoListas, kPasoListas);
    (void)aTropas.Init(kPasoListas, kPasoListas);
    nTipo = ACCION_UNIR_TROPAS;
    nModo = modo;
    nPaso = 0;
    MarcarCerebroOcupado(tropa);
    nIdTropaGuia = guia ? guia->DarHandle() : -1;
    if (!ids) {
        return 0;
    }
    std::vector<CTropa*> listadas;
    for (int32_t i = 0; i < numIds; i++) {
        CTropa* otra = BuscarTropaPorId(tropa, ids[i]);
        if (otra && otra != tropa) {
            listadas.push_back(otra);
        }
    }
    int32_t total = Cuenta(tropa);
    for (const CTropa* otra : listadas) {
        total += Cuenta(otra);
    }
    // The leader counts too, so the divisor is at least 1. The division rounds down: 10, 7 and 5
    // soldiers make 22, an average of 7, and when evening out the troop of 7 is not recruited.
    const int32_t media = total / static_cast<int32_t>(listadas.size() + 1);
    for (CTropa* otra : listadas) {
        const bool participa = modo == kModoDistribuirTropas ? Cuenta(otra) != media
                                                             : Cuenta(otra) < Tamano(otra);
        if (participa) {
            Reclutar(otra);
        }
    }
    return 0;
}

void CAccionUnirTropas::Reclutar(CTropa* otra) {
    auto* seguidor = new (std::nothrow) CAccionUnirTropas;
    if (!seguidor) {
        return;
    }
    // A follower that cannot start is dropped before its id is noted, so the leader does not wait
    // for it.
    if (seguidor->Iniciar(otra, nullptr, 0, nModo, pTropa) != 0) {
        delete seguidor;
        return;
    }
    // The old order is cancelled before the new action is set. PasoGuia releases followers with
    // this same call, so the other way round it would cancel the action just given.
    otra->DarControl().AnularOrden();
    otra->DarControl().PonerAccion(seguidor);
    (void)aIdsTropas.Insertar(otra->DarHandle(), -1);
}

void CAccionUnirTropas::End() {
    if (bInicializada) {
        aIdsTropas.End();
        aTropas.End();
    }
    CAccion::End();
}

bool CAccionUnirTropas::Actualizar() {
    return Paso([this] {
        // Both roles wait for a quiet troop, so a follower on its way gets no new move until the
        // last one is over.
        if (!pTropa || !ControlQuieto(pTropa)) {
            return false;
        }
        ReconstruirTropas();
        return nIdTropaGuia == -1 ? PasoGuia() : PasoSeguidor();
    });
}

// The pointers are found again from the ids before each step, so none is kept while a troop may
// vanish. A missing troop is skipped, so positions in the two lists need not match.
void CAccionUnirTropas::ReconstruirTropas() {
    (void)aTropas.Init(kPasoListas, kPasoListas);
    for (int i = 0; i < aIdsTropas.DarNumElementos(); i++) {
        if (CTropa* otra = BuscarTropaPorId(pTropa, aIdsTropas[i])) {
            (void)aTropas.Insertar(otra, -1);
        }
    }
}

bool CAccionUnirTropas::PasoGuia() {
    if (!HayQueHacer()) {
        for (int i = 0; i < aTropas.DarNumElementos(); i++) {
            aTropas[i]->DarControl().AnularOrden();
        }
        Transferir();
        return true;
    }
    bool todas = true;
    for (int i = 0; i < aTropas.DarNumElementos(); i++) {
        CTropa* otra = aTropas[i];
        if (!Reunida(otra, pTropa)) {
            todas = false;
        } else if (otra->DarControl().DarEstado() != ESTADO_QUIETO) {
            otra->DarControl().Parar();
        }
    }
    if (todas) {
        Transferir();
    }
    return todas;
}

bool CAccionUnirTropas::PasoSeguidor() {
    CTropa* guia = BuscarTropaPorId(pTropa, nIdTropaGuia);
    if (!guia || !guia->EstaEnUnion(-1)) {
        // A follower has no ids of its own, so this moves no soldiers: the joining list holds just
        // its troop, and when evening out its own count is the average.
        Transferir();
        return true;
    }
    if (!Reunida(pTropa, guia)) {
        MarcarCerebroOcupado(pTropa);
        (void)OrdenarMover(pTropa, guia->DarPosicion2D(), IdMurallaMovimiento(guia));
    }
    return false;
}

bool CAccionUnirTropas::Reunida(const CTropa* otra, const CTropa* guia) const {
    return DistanciaPlano2(otra, guia) <= kReunida2 &&
           otra->EstaEnMuralla() == guia->EstaEnMuralla();
}

// The id goes as well as the pointer, or ReconstruirTropas would bring the troop back on the next
// step. It is searched for, as its position may differ.
void CAccionUnirTropas::QuitarTropa(int indice) {
    const int32_t id = aTropas[indice]->DarHandle();
    CTropa** tropas = aTropas.DarElementos();
    tropas[indice] = tropas[aTropas.DarNumElementos() - 1];
    (void)aTropas.QuitarEn(aTropas.DarNumElementos() - 1);
    for (int i = 0; i < aIdsTropas.DarNumElementos(); i++) {
        if (aIdsTropas[i] == id) {
            (void)aIdsTropas.QuitarEn(i);
            return;
        }
    }
}

bool CAccionUnirTropas::HayQueHacer() {
    const int32_t propio = pTropa->DarHandle();
    for (int i = 0; i < aTropas.DarNumElementos();) {
        if (aTropas[i]->EstaEnUnion(propio)) {
            i++;
        } else {
            // The last troop now stands at i, so i does not advance.
            QuitarTropa(i);
        }
    }
    if (aTropas.DarNumElementos() == 0) {
        return false;
    }
    if (nModo == kModoUnirTropas) {
        const int32_t tamano = Tamano(pTropa);
        int incompletas = Cuenta(pTropa) < tamano ? 1 : 0;
        for (int i = 0; i < aTropas.DarNumElementos(); i++) {
            incompletas += Cuenta(aTropas[i]) < tamano ? 1 : 0;
        }
        // One incomplete troop has no partner to join: with a full size of 10, counts of 10, 10
        // and 6 need nothing, while 10, 7 and 6 do.
        return incompletas >= 2;
    }
    if (nModo == kModoDistribuirTropas) {
        const int32_t media = Media();
        bool desigual = Cuenta(pTropa) != media;
        for (int i = 0; i < aTropas.DarNumElementos(); i++) {
            desigual = desigual || Cuenta(aTropas[i]) != media;
        }
        // A remainder counts as uneven: 8 and 7 average 7. The action still finishes, as PasoGuia
        // returns true after a transfer without asking here again.
        return desigual;
    }
    return true;
}

int32_t CAccionUnirTropas::Media() const {
    int32_t total = Cuenta(pTropa);
    for (int i = 0; i < aTropas.DarNumElementos(); i++) {
        total += Cuenta(aTropas[i]);
    }
    return total / (aTropas.DarNumElementos() + 1);
}

void CAccionUnirTropas::Transferir() {
    if (nModo == kModoUnirTropas) {
        TransferirUnir();
    } else if (nModo == kModoDistribuirTropas) {
        TransferirDistribuir();
    }
}

// Fills the first troop from the others, takes it off the list and starts over. With a full size
// of 10 and counts of 4, 3 and 8, the first takes 3 and then 3 to reach 10, the second is empty
// and the third keeps 5.
void CAccionUnirTropas::TransferirUnir() {
    std::vector<CTropa*> lista(aTropas.DarElementos(),
                              aTropas.DarElementos() + aTropas.DarNumElementos());
    lista.push_back(pTropa);
    while (lista.size() > 1) {
        CTropa* primera = lista[0];
        for (size_t i = 1; i < lista.size() && Cuenta(primera) < Tamano(primera);) {
            lista[i]->TransferirUnidades(Tamano(primera) - Cuenta(primera), primera);
            if (Cuenta(lista[i]) == 0) {
                // An emptied troop leaves the list, or it could come first later and draw soldiers
                // back.
                QuitarConUltima(&lista, i);
            } else {
                i++;
            }
        }
        Reformar(primera, primera->DarFormacion());
        QuitarConUltima(&lista, 0);
    }
    pTropa->IgualarTropasVinculadas();
}

// Pairs the first troop below the average with the first above it. Counts of 12, 5 and 4 average
// 7: the 12 gives 2 to the 5, then 3 to the 4, and the three stand at 7.
void CAccionUnirTropas::TransferirDistribuir() {
    const int32_t media = Media();
    std::vector<CTropa*> necesitadas;
    std::vector<CTropa*> sobradas;
    for (int i = -1; i < aTropas.DarNumElementos(); i++) {
        CTropa* tropa = i < 0 ? pTropa : aTropas[i];
        if (Cuenta(tropa) < media) {
            necesitadas.push_back(tropa);
        } else if (Cuenta(tropa) > media) {
            sobradas.push_back(tropa);
        }
    }
    CTropa* ultimaNecesitada = nullptr;
    CTropa* ultimaSobrada = nullptr;
    while (!necesitadas.empty() && !sobradas.empty()) {
        ultimaNecesitada = necesitadas[0];
        ultimaSobrada = sobradas[0];
        const int32_t deficit = media - Cuenta(ultimaNecesitada);
        const int32_t sobrante = Cuenta(ultimaSobrada) - media;
        const int32_t cantidad = std::min(deficit, sobrante);
        if (cantidad > 0) {
            ultimaSobrada->TransferirUnidades(cantidad, ultimaNecesitada);
        }
        // Both comparisons use the values from before the transfer; when they are equal, both
        // troops are done and both lists shrink.
        if (sobrante <= deficit) {
            Reformar(ultimaSobrada, ultimaNecesitada->DarFormacion());
            QuitarConUltima(&sobradas, 0);
        }
        if (deficit <= sobrante) {
            Reformar(ultimaNecesitada, ultimaNecesitada->DarFormacion());
            QuitarConUltima(&necesitadas, 0);
        }
    }
    // With a remainder a troop can stay above the average and miss its re-forming in the loop: 9,
    // 7 and 6 average 7, and the first ends with 8. Both pointers are set together, so the other
    // is not null here.
    if (ultimaSobrada) {
        Reformar(ultimaSobrada, ultimaNecesitada->DarFormacion());
    }
}

int CAccionUnirTropas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // aTropas is not saved, since it is rebuilt from the ids before each step.
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nModo);
        if (*resultado == 0) {
            *resultado = SerializarIds(a);
        }
        SerializarCampo32(a, resultado, &nIdTropaGuia);
    });
}

int CAccionUnirTropas::SerializarIds(CArchivo* archivo) {
    int32_t cuenta = aIdsTropas.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (int i = 0; i < cuenta; i++) {
            int32_t id = aIdsTropas[i];
            if (archivo->SerializarEntero32(&id) != 0) {
                return 1;
            }
        }
        return 0;
    }
    // Checked before the ids are read, so a damaged count is refused without filling the list.
    if (!CuentaLegible(archivo, cuenta, sizeof(int32_t))) {
        return 1;
    }
    (void)aIdsTropas.Init(kPasoListas, kPasoListas);
    (void)aTropas.Init(kPasoListas, kPasoListas);
    for (int32_t i = 0; i < cuenta; i++) {
        int32_t id = -1;
        if (archivo->SerializarEntero32(&id) != 0 || aIdsTropas.Insertar(id, -1) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CAccionUnirTropas::DarTipo() const { return ACCION_UNIR_TROPAS; }
