/*
 * Keeps an ordered list of forbidding and allowing records and tells from it whether an order is
 * restricted. The first record that answers a question wins, so position carries meaning:
 * Introducir appends at the tail, Quitar puts its record at the head, and saving walks the list in
 * order so that loading rebuilds the same priorities. The list owns its records, and a record that
 * cannot be handed to it is deleted at once. Introducir and Quitar refresh the interface through
 * the owner; loading replaces the records and takes the owner from the context, without a refresh.
 */
#include "troops/RestriccionesCivilizacion.h"

#include <new>

#include "base/Archivo.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

// Objects are compared by address and null equals only null, so a general record does not match a
// question about one unit here. The allow byte is left out, which lets Quitar find a record that
// already allows.
bool TRestriccion::Coincide(int32_t otroCodigo, const TDefUnidad* unidad,
                            const TDefEstructura* estructura,
                            const TDefHabilidad* otraHabilidad) const {
    return codigo == otroCodigo && defUnidad == unidad && defEstructura == estructura &&
           habilidad == otraHabilidad;
}

void CRestriccionesCivilizacion::Init(CCivilizacion* duenya) {
    End();
    civilizacion = duenya;
    inicializada = 1;
}

void CRestriccionesCivilizacion::End() {
    // A load that failed part way keeps the records it read without being started: they are
    // freed all the same.
    LiberarRegistros();
    // The owner pointer is kept; only Init and a complete load replace it.
    inicializada = 0;
}

void CRestriccionesCivilizacion::LiberarRegistros() {
    // The list holds bare pointers, so the records are deleted before it is emptied.
    for (CIteradorLista<TRestriccion*> it(&registros); !it.Terminado(); it.Siguiente()) {
        delete it.DarElemento();
    }
    registros.Init();
}

TRestriccion* CRestriccionesCivilizacion::CrearRegistro(int32_t codigo, TDefUnidad* defUnidad,
                                                        TDefEstructura* defEstructura,
                                                        TDefHabilidad* habilidad) {
    auto* registro = new (std::nothrow) TRestriccion();
    // The allow byte stays 0, so a new record forbids until Quitar sets it.
    if (registro) {
        registro->codigo = codigo;
        registro->defUnidad = defUnidad;
        registro->defEstructura = defEstructura;
        registro->habilidad = habilidad;
    }
    return registro;
}

int CRestriccionesCivilizacion::Introducir(int32_t codigo, TDefUnidad* defUnidad,
                                           TDefEstructura* defEstructura,
                                           TDefHabilidad* habilidad) {
    TRestriccion* registro = CrearRegistro(codigo, defUnidad, defEstructura, habilidad);
    // When no record could be made, the delete below gets null and does nothing. At the tail, the
    // new record decides only questions that no record ahead of it answers.
    if (!registro || !registros.Anyadir(registro)) {
        delete registro;
        return 1;
    }
    RefrescarSeleccion();
    return 0;
}

int CRestriccionesCivilizacion::Quitar(int32_t codigo, TDefUnidad* defUnidad,
                                       TDefEstructura* defEstructura, TDefHabilidad* habilidad) {
    CLista<TRestriccion*>::TNodo* nodo = registros.DarCabeza();
    // Stops at the first exact match. Later duplicates stay in the list, but the record at the
    // head answers before them.
    while (nodo && !nodo->elemento->Coincide(codigo, defUnidad, defEstructura, habilidad)) {
        nodo = nodo->siguiente;
    }
    TRestriccion* registro =
        nodo ? nodo->elemento : CrearRegistro(codigo, defUnidad, defEstructura, habilidad);
    // Inserting comes before removing, so a failure leaves the list as it was. Until the old node
    // goes, a matching record is in the list twice.
    if (!registro || !registros.InsertarAntes(registro, registros.DarCabeza())) {
        // A matching record stays where it was; only a new one is given back.
        if (!nodo) {
            delete registro;
        }
        return 1;
    }
    registros.QuitarNodo(nodo);
    // Set only after the insertion, so a failure cannot turn a forbidding record into an allowing
    // one.
    registro->permitido = 1;
    RefrescarSeleccion();
    return 0;
}

// The orders panel offers what the restrictions allow.
void CRestriccionesCivilizacion::RefrescarSeleccion() const {
    // Any link of this chain may be null, such as the owner before Init; the refresh is then
    // skipped.
    CMundo* mundo = civilizacion ? civilizacion->DarMundo() : nullptr;
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    if (IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr) {
        interfaz->RefrescarSeleccion();
    }
}

bool CRestriccionesCivilizacion::EstaRestringido(int32_t codigo, const TDefUnidad* defUnidad,
                                                 const TDefEstructura* defEstructura,
                                                 const TDefHabilidad* habilidad) const {
    const bool preguntaGeneral = !defUnidad && !defEstructura && !habilidad;
    for (const CLista<TRestriccion*>::TNodo* nodo = registros.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const TRestriccion* registro = nodo->elemento;
        if (registro->codigo != codigo) {
            continue;
        }
        // Take an allowing record for unit A followed by a general forbidding one, both of code 4.
        // A question about A stops at the first and gives false; one about unit B passes it and
        // gives true at the second; a general question stops at the first and gives false.
        if (preguntaGeneral || registro->EsGeneral() ||
            registro->Coincide(codigo, defUnidad, defEstructura, habilidad)) {
            return registro->permitido == 0;
        }
    }
    return false;
}

int CRestriccionesCivilizacion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    return archivo->Escribiendo() ? Guardar(archivo, contexto) : Cargar(archivo, contexto);
}

void CRestriccionesCivilizacion::SerializarRegistro(CArchivo* archivo,
                                                    CContextoSerializacion* contexto,
                                                    int* resultado, TRestriccion* registro) {
    // Saving and loading share this routine, so the field order cannot differ between them: code,
    // allow byte, structure, ability, unit.
    SerializarSiOk32(archivo, contexto, resultado, &registro->codigo);
    if (*resultado == 0 && archivo->SerializarBytes(&registro->permitido, 1, 1) != 0) {
        *resultado = 1;
    }
    SerializarRefDefEstructura(archivo, contexto, resultado, &registro->defEstructura);
    SerializarRefHabilidad(archivo, contexto, resultado, &registro->habilidad);
    SerializarRefDefUnidad(archivo, contexto, resultado, &registro->defUnidad);
}

int CRestriccionesCivilizacion::Guardar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = registros.DarNumElementos();
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    for (CIteradorLista<TRestriccion*> it(&registros); !it.Terminado() && resultado == 0;
         it.Siguiente()) {
        SerializarRegistro(archivo, contexto, &resultado, it.DarElemento());
    }
    return resultado;
}

int CRestriccionesCivilizacion::Cargar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // Not End, so the initialised flag keeps its value until every record has been read.
    LiberarRegistros();
    int resultado = 0;
    int32_t cuenta = 0;
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        TRestriccion* registro = new (std::nothrow) TRestriccion();
        if (!registro) {
            return 1;
        }
        SerializarRegistro(archivo, contexto, &resultado, registro);
        // The failing record is deleted and the earlier ones stay: if the third of 5 fails, two
        // are kept, and the flag and the owner are left as they were. A read error returns its own
        // code, a failed append 1.
        if (resultado != 0 || !registros.Anyadir(registro)) {
            delete registro;
            return resultado != 0 ? resultado : 1;
        }
    }
    inicializada = 1;
    civilizacion = contexto->DarCivilizacion();
    return 0;
}
