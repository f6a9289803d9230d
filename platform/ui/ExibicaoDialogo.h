// O único caminho dos diálogos modais compartilhados, que os testes podem responder.
#pragma once

#include <QString>

class QDialog;
class QWidget;

/// Mostra o diálogo modalmente e devolve seu resultado (QDialog::Accepted ou Rejected).
/// Com um TRespostasDialogo instalado, nada bloqueia: a resposta roteirizada é aplicada.
int ExibirModal(QDialog& Dialogo);

/// Anuncia uma janela não modal que acaba de ser mostrada (notificação, status), para o
/// registro dos testes; sem TRespostasDialogo instalado não faz nada.
void RegistrarExibicao(QWidget& Janela, const QString& Classe);
