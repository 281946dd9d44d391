// The built-in functions every mission script may call: the engine's own, then those for
// handles, waits and timers, then those of the mission's objectives. Scripts include this file
// and call only what it declares.
Fun {
  void Print(...);
  bool ActivarTrigger(string nombre);
  bool DesactivarTrigger(string nombre);
  bool DestruirTrigger(string nombre);
  bool GetAsyncKeyState(string tecla);
  void DisposeHandle(handle* h);
  bool Wait(handle h);
  bool WaitBool(bool condicion);
  bool HandleDisparado(handle h);
  bool HandleInicializado(handle h);
  handle CrearTimer(float milisegundos);
  handle CrearSemaforo(void);
  handle CrearHandle(string tipo, ...);
  void AgregarObjetivoMision(handle objetivo, string clave);
  void EliminarObjetivoMision(handle objetivo);
  void IndicarObjetivoCumplido(handle objetivo);
  void IndicarObjetivoFracasado(handle objetivo);
  void IndicarObjetivoPendiente(handle objetivo);
  void ObjetivosMisionCambiados(void);
  bool HayObjetivosPendientes(void);
}
