/*
 * Keeps a list of explorers, each a troop id with two byte countdowns, and runs them from Update.
 * Troops enter through AddTropa, Start spaces out their falcon tries, and each Update refreshes
 * the inherited grid before stepping the explorers one by one. A step may make the troop flee when
 * its threat countdown ends and runs PasoHalcon when its falcon countdown ends. Init must come
 * first, since it empties the list, prepares the grid and looks up the falcon ability the steps
 * rely on.
 */
#include "ai/tactics/TacticaExploracionAcomodada.h"

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/tactics/HuidaExplorador.h"
#include "base/Archivo.h"
#include "defs/Definiciones.h"
#include "troops/Tropa.h"
#include "world/NombresInternos.h"

namespace {

const char kNombreExploracionAcomodada[] = "CTacticaExploracionAcomodada";
// An explorer's record: id, two countdowns, two reserved bytes.
constexpr int64_t kBytesExploradorAcomodado = 8;

// Looked up by internal name both in Init and after a load, because the pointer itself is not
// written to the archive.
const TDefHabilidad* BuscarHalcon() {
    return BuscarDefHabilidad(NombreInterno("SOLTAR_FAMILIAR_HALCON"));
}

}  // namespace

CTacticaExploracionAcomodada::~CTacticaExploracionAcomodada() {
    CTacticaExploracionAcomodada::End();
}

const char* CTacticaExploracionAcomodada::GetName() const { return kNombreExploracionAcomodada; }

void CTacticaExploracionAcomodada::End() {
    exploradores.Vaciar();
    rejilla.End();
    CTactica::End();
}

// The base goes first: if it fails, its error is returned with the list, grid and falcon pointer
// untouched. Clearing the started flag means that troops added before Start only join the list.
int CTacticaExploracionAcomodada::Init(CCerebroIA* nuevoCerebro) {
    const int resultado = CTactica::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    exploradores.Vaciar();
    IniciarRejilla();
    iniciada = false;
    halcon = BuscarHalcon();
    return 0;
}

bool CTacticaExploracionAcomodada::Start() {
    // Only live explorers advance the count, so the first three get 1, 11 and 21 and try in the
    // 1st, 11th and 21st Update. Stored in a byte, the 27th value, 261, becomes 5; the values are
    // all odd, so none can wrap to 0.
    int32_t cuenta = 1;
    auto* nodo = exploradores.DarCabeza();
    while (nodo) {
        // Read before the node may be removed; afterwards its link could no longer be followed.
        auto* siguiente = nodo->siguiente;
        CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento.idTropa);
        if (!tropa) {
            exploradores.QuitarNodo(nodo);
        } else {
            nodo->elemento.cuentaHalcon = static_cast<uint8_t>(cuenta);
            cuenta += kDesfaseHalconAcomodado;
            DetenerTropa(tropa);
        }
        nodo = siguiente;
    }
    iniciada = true;
    return true;
}

void CTacticaExploracionAcomodada::Update() {
    rejilla.Actualizar();
    auto* nodo = exploradores.DarCabeza();
    while (nodo) {
        auto* siguiente = nodo->siguiente;
        // A refused explorer is dropped from the grid as well as from the list, the same pair of
        // steps as in QuitarTropa.
        if (!ActualizarExplorador(&nodo->elemento)) {
            (void)rejilla.OlvidarExplorador(nodo->elemento.idTropa);
            exploradores.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

bool CTacticaExploracionAcomodada::ActualizarExplorador(TExploradorAcomodado* explorador) {
    CTropa* tropa = BuscarTropaViva(mundo, explorador->idTropa);
    if (!tropa || !tropa->TipoIncluyeHabilidad(halcon)) {
        return false;
    }
    // The countdown drops before the test, so 1 fires in this very Update. A stored 0 would wrap
    // to 255 and fire only in the 256th.
    if (--explorador->cuentaAmenaza == 0) {
        const bool huye = HuirDeAmenazasExplorador(tropa, DarCivilizacion(), mundo);
        // The result of the check picks the next wait, so troops that have just fled and troops
        // left in peace are checked again at their own pace.
        explorador->cuentaAmenaza = huye ? kEsperaTrasHuida : kEsperaSinAmenaza;
    }
    if (--explorador->cuentaHalcon == 0) {
        PasoHalcon(explorador);
    }
    return true;
}

void CTacticaExploracionAcomodada::PasoHalcon(TExploradorAcomodado* explorador) {
    // Restarted before any return below: otherwise a try that ends early would leave 0 in the
    // byte, which the next decrement turns into 255.
    explorador->cuentaHalcon = kEsperaHalconAcomodado;
    CTropa* tropa = BuscarTropaViva(mundo, explorador->idTropa);
    if (!tropa) {
        return;
    }
    // Receives the address of the countdown just restarted, so it can put a different wait there;
    // when it answers true, the step ends with no falcon sent.
    if (EsperarManaHalcon(tropa, &explorador->cuentaHalcon)) {
        return;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    // Starts as the troop's own position, so if no target is written into it, SeguirHacia gets the
    // same point for both ends.
    TVector2D punto = posicion;
    (void)SoltarHalcon(tropa, halcon, kAlcanceHalconAcomodado, &punto);
    SeguirHacia(explorador->idTropa, posicion, punto);
}

void CTacticaExploracionAcomodada::AddTropa(int32_t idTropa, void* /*datos*/) {
    // A duplicate or a troop that is not alive is ignored without notice, which keeps one record
    // per id.
    if (BuscarNodo(idTropa) || !BuscarTropaViva(mundo, idTropa)) {
        return;
    }
    // Both countdowns start at 1, so they fire in the next Update unless Start or PasoHalcon sets
    // the falcon's anew first.
    auto* nodo = exploradores.Anyadir(TExploradorAcomodado{idTropa, 1, 1});
    if (nodo && iniciada) {
        PasoHalcon(&nodo->elemento);
    }
}

bool CTacticaExploracionAcomodada::QuitarTropa(int32_t idTropa) {
    auto* nodo = BuscarNodo(idTropa);
    if (!nodo) {
        return false;
    }
    (void)rejilla.OlvidarExplorador(idTropa);
    exploradores.QuitarNodo(nodo);
    return true;
}

void CTacticaExploracionAcomodada::GetTropas(CLista<int32_t>* tropas) const {
    CTactica::GetTropas(tropas);
    // A null list ends the loop at once; the base call above receives the pointer unchecked.
    for (const auto* nodo = exploradores.DarCabeza(); tropas && nodo; nodo = nodo->siguiente) {
        (void)tropas->Anyadir(nodo->elemento.idTropa);
    }
}

bool CTacticaExploracionAcomodada::ContieneTropa(int32_t idTropa) const {
    return BuscarNodo(idTropa) != nullptr;
}

TNodoLista<TExploradorAcomodado>* CTacticaExploracionAcomodada::BuscarNodo(
    int32_t idTropa) const {
    for (auto* nodo = exploradores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.idTropa == idTropa) {
            return nodo;
        }
    }
    return nullptr;
}

// One path both reads and writes; after a failure the remaining steps are skipped. The falcon
// pointer is looked up again on every read, even a failed one.
int CTacticaExploracionAcomodada::Serialize(CArchivo* archivo,
                                            CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTacticaExploracion::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarExploradores(archivo);
    }
    if (resultado == 0 && archivo->SerializarBool(&iniciada) != 0) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (!archivo->Escribiendo()) {
        halcon = BuscarHalcon();
    }
    return resultado;
}

int CTacticaExploracionAcomodada::SerializarExploradores(CArchivo* archivo) {
    int32_t cuenta = exploradores.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        exploradores.Vaciar();
        // Checked against the record size before any node is created: 4 bytes of id, 1 + 1 of
        // countdowns and 2 reserved make 8, so 3 explorers take 24.
        if (!CuentaLegible(archivo, cuenta, kBytesExploradorAcomodado)) {
            return 1;
        }
        // Blank records are created first, so that the loop below can fill them when reading and
        // store them when writing.
        for (int32_t i = 0; i < cuenta; i++) {
            if (!exploradores.Anyadir(TExploradorAcomodado{})) {
                return 1;
            }
        }
    }
    for (auto* nodo = exploradores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TExploradorAcomodado& e = nodo->elemento;
        int amenaza = e.cuentaAmenaza;
        int halconCuenta = e.cuentaHalcon;
        int reservado = 0;
        // The order of these calls is the record's layout. Ids are not checked here; after a load,
        // the first Update drops explorers whose troop is gone.
        if (archivo->SerializarEntero32(&e.idTropa) != 0 ||
            archivo->SerializarByteEntero(&amenaza) != 0 ||
            archivo->SerializarByteEntero(&halconCuenta) != 0 ||
            archivo->SerializarWord(&reservado) != 0) {
            return 1;
        }
        e.cuentaAmenaza = static_cast<uint8_t>(amenaza);
        e.cuentaHalcon = static_cast<uint8_t>(halconCuenta);
    }
    return 0;
}
