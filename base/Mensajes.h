#pragma once
// The program's message boxes and its string resources.
//
// Texts are Windows-1252, like the data files they often come from; a text that is already valid
// UTF-8 (a literal of our own sources) is shown as it is.
#include <cstdint>

// Box kinds of MostrarMensaje.
constexpr int kMensajeAviso = 0;           // any kind but 1 to 4: warning, OK
constexpr int kMensajeError = 1;           // error, OK
constexpr int kMensajePregunta = 2;        // question, Yes and No
constexpr int kMensajePreguntaCancelar = 3;  // question, Yes, No and Cancel
constexpr int kMensajeErrorPregunta = 4;   // error, Yes and No

// Answers of MostrarMensaje.
constexpr int kRespuestaNo = 0;
constexpr int kRespuestaSi = 1;  // also OK
constexpr int kRespuestaCancelar = 2;

// Shows a modal box through the installed desktop (base/Escritorio.h), over the program's window,
// and returns the answer: 2 for Cancel, 0 for No, 1 for OK or Yes. Without a desktop the box goes
// to standard error. A null text or title shows nothing: it beeps and returns 0. *vista, when
// asked for, tells whether the box reached the user; one that could only go to standard error
// (no display, or one that cannot show boxes) is answered with its first button.
int MostrarMensaje(const char* texto, const char* titulo, int tipo, bool* vista = nullptr);

// MostrarMensaje with the text, the title or both taken from the program's string resources.
int MostrarMensajeRecurso(uint32_t idTexto, const char* titulo, int tipo);
int MostrarMensajeRecurso(const char* texto, uint32_t idTitulo, int tipo);
int MostrarMensajeRecurso(uint32_t idTexto, uint32_t idTitulo, int tipo);

// The system's message for the last error (errno) in a warning box titled with the given title,
// or "Error" when it is null.
void MostrarErrorSistema(const char* titulo);

// Installs the program's string resources: id (the entry's value) and text. The table must outlive
// its use; null removes it.
struct TValorNombre;
void RegistrarTextosRecurso(const TValorNombre* tabla, int cuenta);

// Copies the program's string resource of that id into the buffer (at most tamano - 1
// characters, always terminated when tamano > 0); an unknown id gives an empty text. Returns the
// buffer.
char* CargarTextoRecurso(uint32_t id, char* buffer, int tamano);

// The warning beep, through the installed desktop.
void Pitido();
