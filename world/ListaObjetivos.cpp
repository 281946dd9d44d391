/*
 * Keeps the objectives in one growing array, in the order they were added, and finds them by a
 * linear search for the id. Agregar stores the text key beside the text it gives, so
 * ActualizarTextos can rebuild the texts while ids and states stay. The results screen and the
 * interface receive copies, both built by the same template. Saving and loading share one field
 * sequence per objective; loading empties the list first.
 */
#include "world/ListaObjetivos.h"

#include "base/TablaTextos.h"
#include "base/Texto.h"

namespace {

// The fewest bytes a stored objective takes: id, the wide text's length and terminator, the
// key's length and terminator, state.
constexpr int64_t kBytesMinimosObjetivo = 4 + 2 + 2 + 1 + 1 + 4;

// The key as stored: cut to what a saved text can hold, so that every list can be saved.
void CopiarClave(char* destino, const char* clave) {
    CopiarTextoCortado(destino, kLongitudMaximaTexto + 1, clave);
}

// Copies at most 255 characters and always terminates; a null text gives an empty one.
void CopiarTextoAncho(char16_t* destino, const char16_t* texto) {
    int i = 0;
    for (; texto && texto[i] != 0 && i < kTamTextoObjetivo - 1; i++) {
        destino[i] = texto[i];
    }
    destino[i] = 0;
}

// The codes cross over: failed is 1 as a state and 2 as a result, completed is 2 as a state and 1
// as a result. A state outside the three counts as pending.
int32_t ResultadoDeEstado(int32_t estado) {
    switch (estado) {
        case OBJETIVO_FRACASADO:
            return RESULTADO_OBJETIVO_FRACASADO;
        case OBJETIVO_CUMPLIDO:
            return RESULTADO_OBJETIVO_CUMPLIDO;
        default:
            return RESULTADO_OBJETIVO_PENDIENTE;
    }
}

// Replaces the array by one record per objective, in order, each made from its objective; false
// (array left empty) without memory.
template <class T, class FHacer>
bool UnoPorObjetivo(const CVectorDinamico<TObjetivoMision>& objetivos, CVectorDinamico<T>* destino,
                    FHacer hacer) {
    // Reserving the full count here is the one step that can fail, so the caller gets a record for
    // each objective or none.
    if (!destino || destino->Init(objetivos.DarNumElementos(), kPasoVectorDinamico) != 0) {
        return false;
    }
    for (int i = 0; i < objetivos.DarNumElementos(); i++) {
        (void)destino->Insertar(hacer(objetivos[i]), -1);  // room was reserved
    }
    return true;
}

// The key is written as it stands and read back cut to its room, terminated.
int SerializarClave(CArchivo* archivo, char* clave) {
    return archivo->Escribiendo() ? archivo->EscribirTexto(clave)
                                  : archivo->SerializarTexto(clave, kTamTextoObjetivo);
}

}  // namespace

int CListaObjetivos::Abrir() {
    Vaciar();
    return 0;
}

void CListaObjetivos::Cerrar() {
    Vaciar();
}

void CListaObjetivos::Vaciar() {
    objetivos.End();
}

bool CListaObjetivos::Agregar(int32_t id, const char* clave) {
    // Refusing a repeated id keeps Buscar, which stops at the first match, unambiguous for
    // objectives added here.
    if (!clave || Buscar(id) >= 0) {
        return false;
    }
    TObjetivoMision objetivo;
    objetivo.id = id;
    CopiarClave(objetivo.clave, clave);
    // The text comes from the stored key, not from the argument, so a later ActualizarTextos looks
    // up the same, possibly cut, key.
    CopiarTextoAncho(objetivo.texto, DarTexto(objetivo.clave));
    return objetivos.Insertar(objetivo, -1) == 0;
}

int CListaObjetivos::Buscar(int32_t id) const {
    for (int i = 0; i < objetivos.DarNumElementos(); i++) {
        if (objetivos[i].id == id) {
            return i;
        }
    }
    return -1;
}

bool CListaObjetivos::Eliminar(int32_t id) {
    // An absent id passes -1 on to QuitarEn, whose refusal becomes the false answer.
    return objetivos.QuitarEn(Buscar(id)) == 0;
}

bool CListaObjetivos::PonerEstado(int32_t id, int32_t estado) {
    const int indice = Buscar(id);
    if (indice < 0 || id == 0) {
        return false;
    }
    // The state is stored as given; ResultadoDeEstado later reads unknown values as pending.
    objetivos[indice].estado = estado;
    return true;
}

int32_t CListaObjetivos::ContarCumplidos() const {
    int32_t cumplidos = 0;
    for (int i = 0; i < objetivos.DarNumElementos(); i++) {
        // A failed objective is not counted, so HayPendientes stays true with it: of three
        // objectives, two completed and one failed, the count is 2 against 3.
        cumplidos += objetivos[i].estado == OBJETIVO_CUMPLIDO ? 1 : 0;
    }
    return cumplidos;
}

bool CListaObjetivos::CopiarResultados(CVectorDinamico<TObjetivoResultado>* resultados) const {
    return UnoPorObjetivo(objetivos, resultados, [](const TObjetivoMision& objetivo) {
        TObjetivoResultado resultado;
        CopiarTextoAncho(resultado.texto, objetivo.texto);
        resultado.resultado = ResultadoDeEstado(objetivo.estado);
        return resultado;
    });
}

bool CListaObjetivos::DarEntradas(CVectorDinamico<TEntradaObjetivo>* entradas) const {
    return UnoPorObjetivo(objetivos, entradas, [](const TObjetivoMision& objetivo) {
        TEntradaObjetivo entrada;
        CopiarTextoAncho(entrada.texto, objetivo.texto);
        // The three states, 0 to 2, fit the byte that the interface's record has for them.
        entrada.estado = uint8_t(objetivo.estado);
        return entrada;
    });
}

void CListaObjetivos::ActualizarTextos() {
    for (int i = 0; i < objetivos.DarNumElementos(); i++) {
        CopiarTextoAncho(objetivos[i].texto, DarTexto(objetivos[i].clave));
    }
}

int CListaObjetivos::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = archivo->Escribiendo() ? GuardarObjetivos(archivo) : CargarObjetivos(archivo);
    }
    // The closing block step is taken after a success alone; otherwise the first error goes back
    // unchanged.
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CListaObjetivos::GuardarObjetivos(CArchivo* archivo) {
    int32_t cuenta = DarNumObjetivos();
    int resultado = archivo->SerializarEntero32(&cuenta);
    for (int i = 0; i < cuenta && resultado == 0; i++) {
        resultado = SerializarObjetivo(archivo, &objetivos[i]);
    }
    return resultado;
}

// A refused count leaves the list empty, while a failure further on leaves the objectives read
// before it. Texts are taken as saved, without a lookup by key.
int CListaObjetivos::CargarObjetivos(CArchivo* archivo) {
    Vaciar();
    int32_t cuenta = 0;
    // An objective needs at least 14 bytes, so 100 bytes left can hold 7 of them (98 bytes) but
    // not 8 (112).
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        !CuentaLegible(archivo, cuenta, kBytesMinimosObjetivo)) {
        return 1;
    }
    if (objetivos.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        TObjetivoMision objetivo;
        const int resultado = SerializarObjetivo(archivo, &objetivo);
        if (resultado != 0) {
            return resultado;
        }
        if (objetivos.Insertar(objetivo, -1) != 0) {
            return 1;
        }
    }
    return 0;
}

// One chain serves both directions, as the archive knows whether it reads or writes. The order of
// the steps is the saved layout, including the two block steps in a row between text and key, so
// changing it makes existing saves unreadable.
int CListaObjetivos::SerializarObjetivo(CArchivo* archivo, TObjetivoMision* objetivo) {
    // Every step answers 0 or 1, so the first failure is the result.
    const bool fallo =
        SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarBytes(&objetivo->id, sizeof objetivo->id, 1) != 0 ||
        SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarTextoAncho(objetivo->texto, kTamTextoObjetivo) != 0 ||
        SaltarBloqueArchivo(archivo) != 0 || SaltarBloqueArchivo(archivo) != 0 ||
        SerializarClave(archivo, objetivo->clave) != 0 || SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarBytes(&objetivo->estado, sizeof objetivo->estado, 1) != 0 ||
        SaltarBloqueArchivo(archivo) != 0;
    return fallo ? 1 : 0;
}
