#!/usr/bin/python3
"""The scripting server over real HTTP on the loopback, checked with Python's
http.client and pycryptodome: what a client program sees.

  road PORT PASSWORD        each refusal of the request road with its status
                            and reason phrase, the headers of every answer,
                            enveloped answers, crash reports without the
                            password, the body and connection limits.
  crash PORT PASSWORD       with "CRASH_ON_SERVER_ERROR": the message alone.
  authentication PORT PASSWORD DERIVED COMMAND
                            what a client without the password gets: the
                            derived password DERIVED is refused; a request
                            to any path, an unknown one too, without a valid
                            envelope gets 401 (400 without "Code") with no
                            body and a reason that does not depend on the
                            request; an envelope cut from an earlier answer
                            and a copy of a served one are refused. COMMAND
                            is sealed twice the right way and sent as copies
                            four times more: it must run twice (the caller
                            counts); prints the feedback of the first run.
  load PORT PASSWORD THREADS COUNT
                            COUNT enveloped requests spread over THREADS
                            connections at once; every answer must have its
                            expected status (and open with its reply code).
  phases PORT PASSWORD      lists the phases of the opened sample project the
                            way a script would: "Phases" by name, then its
                            items; prints their names.
  room PORT PASSWORD MAX    with MAX kept-alive connections held open (the
                            listener's most), one more is served in the
                            place of the oldest, which the server closes.
  halfopen PORT PASSWORD CLIENTS SECONDS PATH
                            CLIENTS clients of the same user send half a
                            request line and connect again when closed;
                            meanwhile every request of the client with the
                            password to PATH must be answered 200 within a
                            second. Prints the figures.
  refusals PORT PASSWORD TRIES PARALLEL
                            TRIES requests without the password over PARALLEL
                            connections of the same user take at least
                            (TRIES - 20) / 20 s; meanwhile the client with
                            the password is answered at once.
  foreign PORT PASSWORD SOURCE COMMAND
                            a client of another user (uid 65534 when SOURCE
                            is "-" and the checks run as root; else one from
                            the address SOURCE, which the test takes for
                            another user's) sends COMMAND sealed with the
                            right password: the server closes the connection
                            without an answer. Prints whether it ran as
                            another user.
  stalled PORT PASSWORD CLIENTS SECONDS
                            CLIENTS connections with a small receive window
                            and segment size pipeline hundreds of
                            "PUT / HTTP/1.1" and never read; meanwhile every
                            request of the client with the password must be
                            answered 200 within a second. Prints the figures.
  bodies PORT PASSWORD CLIENTS SIZE PID
                            CLIENTS connections announce bodies of SIZE
                            bytes: half send all but one byte, half nothing
                            of it; the rise of the resident and virtual size
                            of process PID (the server) meanwhile, and a
                            request of the client with the password
                            answered 200. Prints the figures.
  unread PORT PASSWORD COUNT SECONDS
                            one connection with a small receive window and
                            segment size pipelines COUNT sealed requests
                            with large answers and reads none of them; holds
                            it open for SECONDS (the caller watches the
                            server close it).
  flood PORT PASSWORD THREADS SECONDS
                            THREADS threads of the same user send forged
                            requests for SECONDS; every request of the
                            client with the password meanwhile must be
                            answered 200 within a second. Prints the
                            figures (the caller checks the median).
  envelopes PORT PASSWORD PROCESSES SECONDS SIZE ROAD WHO [LIMIT]
                            PROCESSES processes (another user's, uid 65534,
                            when WHO is "other" and the checks run as root;
                            else the same user's) send POSTs of envelopes of
                            about SIZE bytes that never open, each on a new
                            connection, for SECONDS. ROAD: "reset" closes it
                            at once with a reset (SO_LINGER 0), "close"
                            closes it at once, "keep" keeps the last 200 of
                            each process open. Meanwhile every request of the
                            client with the password must be answered 200
                            (within LIMIT seconds, 1 unless given). Prints
                            the figures.
  send PORT PASSWORD PATH ACTION FILE
                            one sealed request of ACTION (JSON); its body is
                            kept in FILE; prints status and opened answer.
  replay PORT PASSWORD PATH FILE
                            sends the body in FILE again (the password is not
                            used); prints its status.
  timeouts PORT PASSWORD REQUEST_MS IDLE_MS
                            a request whose headers or body stop coming is
                            answered 408 after the request time and closed; a
                            connection that sends nothing is closed without
                            an answer; a kept-alive connection stays open
                            between requests longer than the request time
                            and is closed after the idle time.

Complaints go to standard error; the exit status is 1 after any.
"""

import base64
import http.client
import json
import os
import socket
import sys
import threading
import time
import uuid

from Cryptodome.Cipher import Blowfish

complaints = []
lock = threading.Lock()


def complain(text):
    with lock:
        complaints.append(text)


def key_bytes(password):
    key = password.encode("utf-8")[:56] or b" "
    raw = key
    while len(key) < 4:
        key += raw
    return key


def seal(password, message):
    raw = json.dumps(message).encode("utf-8")
    raw += b" " * ((-len(raw)) % 8)
    iv = os.urandom(8)
    data = Blowfish.new(key_bytes(password), Blowfish.MODE_CBC, iv=iv).encrypt(raw)
    return json.dumps({"Code": base64.b64encode(iv).decode(), "RequestData": base64.b64encode(data).decode()})


def unseal(password, body):
    outer = json.loads(body)
    iv = base64.b64decode(outer["Code"])
    data = base64.b64decode(outer["Response"])
    plain = Blowfish.new(key_bytes(password), Blowfish.MODE_CBC, iv=iv).decrypt(data)
    return json.loads(plain.decode("utf-8").strip())


class Client:
    def __init__(self, port, password, host="127.0.0.1"):
        self.connection = http.client.HTTPConnection(host, port, timeout=60)
        self.password = password

    def raw(self, method, path, body=None, content_type="application/json", headers=None):
        all_headers = {"Content-Type": content_type} if content_type else {}
        all_headers.update(headers or {})
        self.connection.request(method, path, body=body, headers=all_headers)
        response = self.connection.getresponse()
        return response, response.read()

    def call(self, path, message, password=None, check_reply=True):
        """An enveloped request; the answer opened (None when it has no body)."""
        password = self.password if password is None else password
        reply = new_reply_code()
        message = dict(message, ReplyCode=reply)
        response, body = self.raw("POST", path, seal(password, message))
        opened = None
        if body and response.getheader("Content-Type", "").startswith("application/json"):
            opened = unseal(self.password, body)
            if check_reply and opened.get("ReplyCode") != reply:
                complain(f"{path}: reply code {opened.get('ReplyCode')!r}, sent {reply!r}")
        return response, opened


def new_reply_code():
    """A reply code as the standard client makes it: a new GUID in braces, upper case."""
    return "{" + str(uuid.uuid4()).upper() + "}"


def expect(what, response, status, reason=None):
    if response.status != status or (reason is not None and response.reason != reason):
        complain(f"{what}: {response.status} {response.reason!r}, expected {status} {reason!r}")
    if response.getheader("Cache-Control") != "no-cache":
        complain(f"{what}: Cache-Control {response.getheader('Cache-Control')!r}")
    content_type = response.getheader("Content-Type", "")
    if "charset=UTF-8" not in content_type:
        complain(f"{what}: Content-Type {content_type!r} without charset=UTF-8")


def road(port, password):
    client = Client(port, password)
    syntax = "Syntax of request could not be understood by the server."

    response, body = client.raw("GET", "/exceptions?action.name=peeklast")
    expect("URL parameters", response, 403, "URL parameters are not allowed when communications are encrypted.")
    response, body = client.raw("POST", "/exceptions", b"name=x", content_type="text/plain")
    expect("plain text", response, 415, "Unsupported content-encoding of text/plain")
    response, body = client.raw("POST", "/exceptions", b'{"action": {"name": "peeklast"}}')
    expect("no Code", response, 400, 'Request is missing "Code" key needed for decryption.')
    response, body = client.raw("POST", "/exceptions", b'{"action": ')
    expect("bad JSON", response, 400, syntax)
    response, body = client.raw("POST", "/exceptions", b'{"Code": "", "Code": ""}')
    expect("repeated key", response, 400, 'The key "Code" occurs more than once in one object.')
    response, opened = client.call("/exceptions", {"action": {"name": "peeklast"}}, password=password + "x")
    expect("wrong password", response, 401,
           "The server failed to decrypt the request. This probably means the password on the client does not "
           "match the one on the server.")
    response, body = client.raw("POST", "/exceptions", b'{"Code": "!!", "RequestData": "x"}')
    expect("bad Base64", response, 401)
    response, body = client.raw("POST", "/exceptions", json.dumps({"Code": "AAAAAAAAAAA=", "RequestData": "AAAA"}).encode())
    expect("ciphertext not a multiple of 8", response, 401)

    # A path without handler is answered once the envelope opened, with the
    # reply code of the request.
    response, opened = client.call("/", {"action": {}})
    expect("no handler", response, 200, "OK")
    if not opened or not opened.get("Response", "").startswith("Default handler"):
        complain(f"no handler: {opened!r}")
    response, opened = client.call("/namedobjects", {"action": {"namedobjects": ["Plot_1", "Nobody"]}})
    expect("namedobjects", response, 200, "OK")
    if opened["namedobjects"]["Nobody"]["extrainfo"] != "Named object does not exist in current registry.":
        complain(f"namedobjects: {opened!r}")
    response, opened = client.call("/list", {"action": {"listqueries": []}})
    expect("empty list", response, 404, "No GUIDs specified")
    if opened is not None:
        complain("empty list: a body")
    response, opened = client.call("/members", {"action": {"members": ["", ""]}})
    expect("repeated GUID", response, 400, 'The key "" occurs more than once in one object.')

    response, opened = client.call("/commands", {"action": {"commands": [f"raise {password}"]}})
    expect("handler raised", response, 500)
    report = (opened or {}).get("bugreport", "")
    if "REDACTED" not in report or password in report or password.replace(" ", "\u202f") in report:
        complain(f"crash report: {report[:400]!r}")
    response, opened = client.call("/exceptions", {"action": {"name": "getlast"}})
    expect("exceptions", response, 200, "OK")
    if "REDACTED" not in opened["exceptions"][0] or password in opened["exceptions"][0]:
        complain(f"exceptions: {opened!r}")

    # HEAD and GET carry no envelope.
    response, body = client.raw("HEAD", "/")
    if response.status != 400 or body:
        complain(f"HEAD: {response.status} with {len(body)} body bytes")
    response, body = client.raw("PUT", "/commands", b"{}")
    if response.status != 501:
        complain(f"PUT: {response.status}")

    # IPv6 loopback, and nothing on the machine's other addresses.
    six = Client(port, password, host="::1")
    response, opened = six.call("/exceptions", {"action": {"name": "peeklast"}})
    expect("on ::1", response, 200)
    for address in other_addresses():
        try:
            socket.create_connection((address, port), timeout=5).close()
            complain(f"the server answers on {address}")
        except OSError:
            pass

    # A body over the limit is refused with the limit in the reason; the
    # connection is closed and a new one is served.
    big = Client(port, password)
    response, body = big.raw("POST", "/commands", b"x" * (2 * 1024 * 1024 + 10))
    if response.status != 413 or "limit" not in response.reason:
        complain(f"large body: {response.status} {response.reason!r}")
    response, opened = Client(port, password).call("/exceptions", {"action": {"name": "peeklast"}})
    expect("after the large body", response, 200)


def other_addresses():
    addresses = set()
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None):
            address = info[4][0]
            if not address.startswith("127.") and address != "::1" and not address.startswith("fe80"):
                addresses.add(address)
    except OSError:
        pass
    return sorted(addresses)


DECRYPT_FAILED = ("The server failed to decrypt the request. This probably means the password on the client does "
                  "not match the one on the server.")


def b64(data):
    return base64.b64encode(data).decode()


def sealed_bytes(password, text):
    """The vector and ciphertext of a text, padded with blanks like a client pads it."""
    raw = text.encode("utf-8")
    raw += b" " * ((-len(raw)) % 8)
    iv = os.urandom(8)
    return iv, Blowfish.new(key_bytes(password), Blowfish.MODE_CBC, iv=iv).encrypt(raw)


def refused(what, response, body, status=401, reason=DECRYPT_FAILED):
    """A refusal before the envelope opened: the fixed status line, no body."""
    if response.status != status or response.reason != reason or body:
        complain(f"{what}: {response.status} {response.reason!r} with {len(body)} body bytes, "
                 f"expected {status} {reason!r} without a body")
    return (response.status, response.reason, body)


def authentication(port, password, derived, command):
    client = Client(port, password)
    action = {"action": {"commands": [command]}}

    # The password every program on the computer can derive opens nothing.
    response, body = client.raw("POST", "/commands", seal(derived, dict(action, ReplyCode=new_reply_code())))
    refused("the derived password", response, body)

    # Requests without a valid envelope, to known and unknown paths alike:
    # the same answer whatever was sent.
    garbage = json.dumps({"Code": b64(os.urandom(8)), "RequestData": b64(os.urandom(48))})
    foreign = seal(password + "-not", {"action": {"name": "peeklast"}, "ReplyCode": new_reply_code()})
    right = json.loads(seal(password, {"action": {}, "ReplyCode": new_reply_code()}))
    short_vector = json.dumps({"Code": b64(b"1234"), "RequestData": right["RequestData"]})
    answers = set()
    for path in ["/notahandler", "/../../etc/passwd", "*", "/", "/commands", "/exceptions", "/%2e%2e/x?"]:
        for name, sent in [("garbage", garbage), ("another password", foreign), ("a short vector", short_vector)]:
            response, body = client.raw("POST", path, sent)
            answers.add(refused(f"{path} with {name}", response, body))
        response, body = client.raw("POST", path, json.dumps({"RequestData": "AAAA"}))
        refused(f"{path} without Code", response, body, 400, 'Request is missing "Code" key needed for decryption.')
    if len(answers) != 1:
        complain(f"the refusals differ: {answers!r}")

    # An answer of the server is no request: neither whole nor cut.
    response, body = client.raw("POST", "/exceptions",
                                seal(password, {"action": {"name": "peeklast"}, "ReplyCode": new_reply_code()}))
    expect("an answer to cut", response, 200, "OK")
    outer = json.loads(body)
    iv, data = base64.b64decode(outer["Code"]), base64.b64decode(outer["Response"])
    plain = Blowfish.new(key_bytes(password), Blowfish.MODE_CBC, iv=iv).decrypt(data)
    # A vector that turns the answer's first block into the start of a request.
    forged_iv = bytes(a ^ b ^ c for a, b, c in zip(iv, plain[:8], b'{"action'))
    cuts = [("the whole answer", iv, data), ("its first block rewritten", forged_iv, data),
            ("its blocks from the second on", data[:8], data[8:]), ("its first blocks", iv, data[:16])]
    for path in ["/exceptions", "/commands", "/notahandler"]:
        for name, vector, blocks in cuts:
            response, body = client.raw("POST", path, json.dumps({"Code": b64(vector), "RequestData": b64(blocks)}))
            refused(f"{path}: {name}", response, body)

    # The command, sealed the right way: it runs; copies of it do not.
    text = json.dumps(dict(action, ReplyCode=new_reply_code()))
    iv, data = sealed_bytes(password, text)
    envelope = json.dumps({"Code": b64(iv), "RequestData": b64(data)})
    response, body = client.raw("POST", "/commands", envelope)
    expect("the command", response, 200, "OK")
    feedback = unseal(password, body)["commands"][0]["feedback"]
    for copy in range(2):
        response, body = client.raw("POST", "/commands", envelope)
        refused(f"copy {copy + 1} of the command", response, body)
    # The same text with blanks in front, under another vector: a copy (its
    # reply code was accepted).
    iv, data = sealed_bytes(password, " " * 8 + text)
    response, body = client.raw("POST", "/commands", json.dumps({"Code": b64(iv), "RequestData": b64(data)}))
    refused("the command with blanks in front", response, body)
    # Another request of the same command, with blanks in front. Sent to an
    # endpoint that reads other keys it is refused (and not counted as
    # served); then it runs. A vector that turns the blanks into tabs opens
    # to the same request: a copy too.
    text = json.dumps(dict(action, ReplyCode=new_reply_code()))
    iv, data = sealed_bytes(password, " " * 8 + text)
    envelope = json.dumps({"Code": b64(iv), "RequestData": b64(data)})
    response, body = client.raw("POST", "/exceptions", envelope)
    refused("the command to the exceptions endpoint", response, body)
    response, body = client.raw("POST", "/commands", envelope)
    expect("the command with blanks in front", response, 200, "OK")
    tabs = bytes(b ^ (32 ^ 9) for b in iv)
    response, body = client.raw("POST", "/commands", json.dumps({"Code": b64(tabs), "RequestData": b64(data)}))
    refused("the same command under another vector", response, body)
    response, body = client.raw("POST", "/commands", envelope)
    refused("copy 3 of the command", response, body)
    print(json.dumps(feedback))


def crash(port, password):
    client = Client(port, password)
    response, body = client.raw("POST", "/commands",
                                seal(password, {"action": {"commands": [f"raise {password}"]},
                                                "ReplyCode": new_reply_code()}))
    text = body.decode("utf-8")
    if response.status != 500 or "REDACTED" not in text or password in text or text.startswith("{"):
        complain(f"CRASH_ON_SERVER_ERROR: {response.status} {text!r}")


def load(port, password, threads, count):
    plan = [
        ("/namedobjects", {"action": {"namedobjects": ["Plot_1"]}}, 200, None),
        ("/list", {"action": {"listqueries": [{"guid": "", "method": "count"}]}}, 200, None),
        ("/exceptions", {"action": {"name": "peeklast"}}, 200, None),
        ("/environment", {"action": {"name": "bogus"}}, 404, None),
        ("/commands", {"action": {"commands": ["zoom Plot_1 1 1"]}}, 200, None),
        ("/exceptions", {"action": {"name": "peeklast"}}, 401, password + "!"),
    ]
    errors = [0]
    statuses = {}

    def worker(first):
        client = Client(port, password)
        for index in range(first, count, threads):
            path, message, status, other = plan[index % len(plan)]
            try:
                response, opened = client.call(path, message, password=other)
                if response.status != status:
                    complain(f"request {index} {path}: {response.status}, expected {status}")
                with lock:
                    statuses[response.status] = statuses.get(response.status, 0) + 1
                if response.getheader("Connection", "").lower() == "close":
                    client = Client(port, password)
            except Exception as error:  # noqa: BLE001 - every failure counts
                with lock:
                    errors[0] += 1
                complain(f"request {index} {path}: {error!r}")
                client = Client(port, password)

    workers = [threading.Thread(target=worker, args=(i,)) for i in range(threads)]
    for thread in workers:
        thread.start()
    for thread in workers:
        thread.join()
    print(json.dumps({"requests": count, "errors": errors[0], "statuses": statuses}))


def phases(port, password):
    client = Client(port, password)
    response, opened = client.call("/namedobjects", {"action": {"namedobjects": ["Phases"]}})
    expect("Phases", response, 200)
    found = opened["namedobjects"]["Phases"]
    if not found["success"] or not found["returnedobject"]["islistable"]:
        complain(f"Phases: {found!r}")
        return
    guid = found["returnedobject"]["guid"]
    response, opened = client.call("/list", {"action": {"listqueries": [{"guid": guid, "method": "sublist"}]}})
    expect("list of phases", response, 200)
    items = opened["listqueries"][0]["outputdata"]
    names = []
    for item in items:
        response, members = client.call("/members", {"action": {"members": [item["guid"]]}})
        names.append(members["queries"][item["guid"]]["commandlinename"])
    print(json.dumps(names))


def answer_on(sock):
    """The answer the server sends on a raw socket, read by http.client."""
    response = http.client.HTTPResponse(sock)
    response.begin()
    body = response.read()
    return response, body


def closed_by_server(sock, wait):
    """Whether the server closes the socket within "wait" seconds without
    sending anything."""
    sock.settimeout(wait)
    try:
        return sock.recv(1) == b""
    except socket.timeout:
        return False
    except ConnectionResetError:
        return True


def room(port, password, most):
    """MOST kept-alive connections fill the listener: one more is served, in
    the place of the oldest idle one, which the server closes."""
    held = []
    for index in range(most):
        client = Client(port, password)
        response, opened = client.call("/exceptions", {"action": {"name": "peeklast"}})
        expect(f"held connection {index}", response, 200, "OK")
        held.append(client)
    extra = Client(port, password)
    response, opened = extra.call("/exceptions", {"action": {"name": "peeklast"}})
    expect("one connection more", response, 200, "OK")
    if not closed_by_server(held[0].connection.sock, 10):
        complain("the oldest idle connection stays open")
    for index, client in enumerate(held[1:], 1):
        response, opened = client.call("/exceptions", {"action": {"name": "peeklast"}})
        expect(f"held connection {index} afterwards", response, 200, "OK")
    for client in held + [extra]:
        client.connection.close()


def as_another_user():
    """In a child process: another user's, when the checks run as root."""
    if os.geteuid() == 0:
        os.setgroups([])
        os.setgid(65534)
        os.setuid(65534)
        return True
    return False


def in_child(work):
    """Runs work(write_fd) in a forked child; answers (pid, read end of its pipe)."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(read_end)
        code = 0
        try:
            work(write_end)
        except BaseException as error:  # noqa: BLE001 - the child reports everything
            sys.stderr.write(f"child: {error!r}\n")
            code = 1
        os._exit(code)
    os.close(write_end)
    return pid, read_end


def read_line(fd):
    data = b""
    while not data.endswith(b"\n"):
        chunk = os.read(fd, 1)
        if not chunk:
            break
        data += chunk
    return data.decode().strip()


def timed_requests(port, password, path, message, until, figures, limit=1.0):
    """Requests of the client with the password, one every 0.2 s on a new
    connection, until until() is true: each must be answered 200 within
    "limit" seconds."""
    while not until():
        started = time.monotonic()
        try:
            client = Client(port, password)
            response, opened = client.call(path, message)
            status = response.status
            client.connection.close()
        except (http.client.HTTPException, OSError) as error:
            status = repr(error)
        elapsed = time.monotonic() - started
        figures["latencies"].append(elapsed)
        figures["statuses"][str(status)] = figures["statuses"].get(str(status), 0) + 1
        if status != 200 or elapsed > limit:
            complain(f"the client with the password: {status} after {elapsed:.3f} s")
        time.sleep(0.2)


def summary(figures):
    latencies = sorted(figures["latencies"]) or [0.0]
    return {"requests": len(figures["latencies"]), "statuses": figures["statuses"],
            "max_ms": round(1000 * latencies[-1], 1), "median_ms": round(1000 * latencies[len(latencies) // 2], 1)}


def hold_half_open(port, clients, report, stop):
    """CLIENTS connections that send half a request line and connect again
    when closed; writes "ready" once all are open, then, told to stop
    (a byte on "stop"), how often it connected."""
    import resource
    import selectors
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, clients + 256)), hard))
    selector = selectors.DefaultSelector()
    counts = {"connects": 0, "closed": 0}

    def connect():
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setblocking(False)
        sock.connect_ex(("127.0.0.1", port))
        selector.register(sock, selectors.EVENT_WRITE, "connecting")

    for _ in range(clients):
        connect()
    selector.register(stop, selectors.EVENT_READ, "stop")
    told = False
    while True:
        for key, _ in selector.select(timeout=1):
            if key.data == "stop":
                os.write(report, json.dumps({"connects": counts["connects"], "closed": counts["closed"]}).encode()
                         + b"\n")
                return
            sock = key.fileobj
            if key.data == "connecting":
                if sock.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) != 0:
                    selector.unregister(sock)
                    sock.close()
                    connect()
                    continue
                try:
                    sock.send(b"POST /comm")
                except OSError:
                    pass
                selector.modify(sock, selectors.EVENT_READ, "held")
                counts["connects"] += 1
                if counts["connects"] >= clients and not told:
                    os.write(report, b"ready\n")
                    told = True
                continue
            try:
                data = sock.recv(4096)
            except OSError:
                data = b""
            if not data:
                selector.unregister(sock)
                sock.close()
                counts["closed"] += 1
                connect()


def halfopen(port, password, clients, seconds, path):
    """CLIENTS half-open clients of the same user while the
    client with the password sends a request every 0.2 s for SECONDS; prints
    the figures."""
    stop_read, stop_write = os.pipe()

    def child(report):
        os.close(stop_write)
        hold_half_open(port, clients, report, stop_read)

    pid, report = in_child(child)
    os.close(stop_read)
    if read_line(report) != "ready":
        complain("the half-open clients did not get their connections")
    figures = {"latencies": [], "statuses": {}}
    end = time.monotonic() + seconds
    message = {"action": {"namedobjects": ["Plot_1"]}} if path == "/namedobjects" else {"action": {"name": "peeklast"}}
    timed_requests(port, password, path, message, lambda: time.monotonic() > end, figures)
    os.write(stop_write, b"x")
    held = json.loads(read_line(report) or "{}")
    os.waitpid(pid, 0)
    print(json.dumps(dict(summary(figures), half_open=clients, **held)))


def refusals(port, password, tries, parallel):
    """TRIES requests without the password over PARALLEL connections of the
    same user: past the first 20 each answer waits its turn, 20 a second.
    Meanwhile the client with the password is answered at once. Prints the
    figures."""
    def child(report):
        left = [tries]
        lock_left = threading.Lock()

        def sender():
            client = Client(port, password)
            while True:
                with lock_left:
                    if left[0] == 0:
                        return
                    left[0] -= 1
                forged = json.dumps({"Code": b64(os.urandom(8)), "RequestData": b64(os.urandom(64))})
                try:
                    response, body = client.raw("POST", "/commands", forged)
                    if response.status != 401:
                        complain(f"a forged request: {response.status}")
                except (http.client.HTTPException, OSError):
                    client = Client(port, password)
        started = time.monotonic()
        senders = [threading.Thread(target=sender) for _ in range(parallel)]
        for thread in senders:
            thread.start()
        for thread in senders:
            thread.join()
        os.write(report, json.dumps({"seconds": time.monotonic() - started, "complaints": complaints}).encode()
                 + b"\n")

    pid, report = in_child(child)
    figures = {"latencies": [], "statuses": {}}
    done = []
    waiter = threading.Thread(target=lambda: done.append(read_line(report)))
    waiter.start()
    timed_requests(port, password, "/exceptions", {"action": {"name": "peeklast"}}, lambda: bool(done), figures)
    waiter.join()
    os.waitpid(pid, 0)
    result = json.loads(done[0] or "{}")
    for complaint in result.get("complaints", []):
        complain(complaint)
    least = (tries - 20) / 20
    if result.get("seconds", 0) < 0.95 * least:
        complain(f"{tries} refused tries took {result.get('seconds')} s, at 20 a second past the first 20 at least "
                 f"{least} s")
    print(json.dumps(dict(summary(figures), tries=tries, seconds=round(result.get("seconds", 0), 2))))


def send(port, password, path, action, target):
    """One sealed request; its body goes to TARGET (for a later replay);
    prints the status and the opened answer."""
    client = Client(port, password)
    body = seal(password, {"action": json.loads(action), "ReplyCode": new_reply_code()})
    with open(target, "w", encoding="utf-8") as out:
        out.write(body)
    response, answer = client.raw("POST", path, body)
    opened = unseal(password, answer) if answer and response.status == 200 else None
    print(json.dumps({"status": response.status, "answer": opened}))


def replay(port, path, source):
    """Sends the body in SOURCE again; prints the status, reason and body length."""
    with open(source, encoding="utf-8") as body:
        sent = body.read()
    response, answer = Client(port, "").raw("POST", path, sent)
    print(json.dumps({"status": response.status, "reason": response.reason, "body": len(answer)}))


def timeouts(port, password, request_ms, idle_ms):
    request_s, idle_s = request_ms / 1000, idle_ms / 1000
    cases = [
        ("headers that stop coming", b"POST /exceptions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: appl"),
        ("a body that stops coming",
         b"POST /exceptions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
         b"Content-Length: 100\r\n\r\n{\"action\": "),
    ]
    for what, sent in cases:
        sock = socket.create_connection(("127.0.0.1", port), timeout=10 * request_s + 10)
        started = time.monotonic()
        sock.sendall(sent)
        response, body = answer_on(sock)
        waited = time.monotonic() - started
        expect(what, response, 408, "Request not received in time")
        # Not answered before the request time was up.
        if waited < 0.8 * request_s:
            complain(f"{what}: answered after {waited:.3f} s, the request time is {request_s:.3f} s")
        if not closed_by_server(sock, 5):
            complain(f"{what}: the connection stays open after the 408")
        sock.close()

    # A connection that sends nothing is closed without an answer.
    silent = socket.create_connection(("127.0.0.1", port), timeout=10)
    if not closed_by_server(silent, 10 * request_s + 10):
        complain("a connection that sends nothing stays open")
    silent.close()

    # Kept alive: between requests the idle time counts, not the request
    # time; after the idle time the server closes the connection.
    client = Client(port, password)
    response, opened = client.call("/exceptions", {"action": {"name": "peeklast"}})
    expect("first request", response, 200, "OK")
    time.sleep(min(2 * request_s, idle_s / 2))
    response, opened = client.call("/exceptions", {"action": {"name": "peeklast"}})
    expect("a request after more than the request time", response, 200, "OK")
    if not closed_by_server(client.connection.sock, idle_s * 10 + 10):
        complain("the idle connection is not closed")
    client.connection.close()
    # The server still answers new connections.
    response, opened = Client(port, password).call("/exceptions", {"action": {"name": "peeklast"}})
    expect("after the timeouts", response, 200, "OK")


def foreign(port, password, source, command):
    """A sealed request with the right password from another user's client:
    closed by the server before it is read, with no answer."""
    def child(report):
        other = as_another_user() if source == "-" else False
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if source != "-":
            sock.bind((source, 0))
        sock.settimeout(20)
        sock.connect(("127.0.0.1", port))
        body = seal(password, {"action": {"commands": [command]}, "ReplyCode": new_reply_code()}).encode()
        head = (f"POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                f"Content-Length: {len(body)}\r\n\r\n").encode()
        try:
            sock.sendall(head + body)
        except OSError:
            pass
        answer = b""
        try:
            while True:
                chunk = sock.recv(4096)
                if not chunk:
                    break
                answer += chunk
        except ConnectionResetError:
            pass
        except socket.timeout:
            complain("another user's connection stays open")
        sock.close()
        os.write(report, json.dumps({"other_user": other, "answer": answer.decode("latin-1"),
                                     "complaints": complaints}).encode() + b"\n")

    pid, report = in_child(child)
    result = json.loads(read_line(report) or "{}")
    os.waitpid(pid, 0)
    for complaint in result.get("complaints", []):
        complain(complaint)
    if result.get("answer"):
        complain(f"another user's connection was answered: {result['answer'][:200]!r}")
    # The user's own client is served as before.
    response, opened = Client(port, password).call("/exceptions", {"action": {"name": "peeklast"}})
    expect("the user's own client", response, 200, "OK")
    print(json.dumps({"other_user": result.get("other_user")}))


def raise_file_limit(wanted):
    import resource
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, wanted + 256)), hard))


def open_raw(port, count, receive_window=None, segment=None):
    """COUNT non-blocking sockets connecting to the server."""
    socks = []
    for _ in range(count):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if receive_window:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_window)
        if segment:
            try:
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, segment)
            except OSError:
                pass
        sock.setblocking(False)
        sock.connect_ex(("127.0.0.1", port))
        socks.append(sock)
    return socks


def push(socks, payloads, until, stop_when_answered=False):
    """Sends each socket its payload as the kernel takes it, never reading
    (but for noticing an answer when stop_when_answered), until every socket
    is done or until() is true. Answers (finished, answered, closed) counts."""
    import selectors
    selector = selectors.DefaultSelector()
    left = {}
    for sock, payload in zip(socks, payloads):
        left[sock] = memoryview(payload)
        selector.register(sock, selectors.EVENT_WRITE | (selectors.EVENT_READ if stop_when_answered else 0))
    counts = {"finished": 0, "answered": 0, "closed": 0}

    def done(sock, what):
        counts[what] += 1
        selector.unregister(sock)
        del left[sock]

    while left and not until():
        for key, events in selector.select(timeout=0.2):
            sock = key.fileobj
            if sock not in left:
                continue
            if events & selectors.EVENT_READ:
                done(sock, "answered")
                continue
            try:
                sent = sock.send(left[sock][:1 << 20])
            except BlockingIOError:
                continue
            except OSError:
                done(sock, "closed")
                continue
            left[sock] = left[sock][sent:]
            if not left[sock]:
                done(sock, "finished")
    selector.close()
    counts["pending"] = len(left)
    return counts


def stalled(port, password, clients, seconds):
    """CLIENTS write-stalled connections while the client with the password
    sends a request every 0.2 s for SECONDS; prints the figures."""
    stop_read, stop_write = os.pipe()

    def child(report):
        os.close(stop_write)
        raise_file_limit(clients)
        socks = open_raw(port, clients, receive_window=1024, segment=88)
        pipelined = b"PUT / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" * 400
        deadline = time.monotonic() + 20
        counts = push(socks, [pipelined] * clients, lambda: time.monotonic() > deadline)
        os.write(report, b"ready\n")
        os.read(stop_read, 1)
        os.write(report, json.dumps(counts).encode() + b"\n")
        for sock in socks:
            sock.close()

    pid, report = in_child(child)
    os.close(stop_read)
    if read_line(report) != "ready":
        complain("the stalled clients did not get their connections")
    figures = {"latencies": [], "statuses": {}}
    end = time.monotonic() + seconds
    timed_requests(port, password, "/exceptions", {"action": {"name": "peeklast"}}, lambda: time.monotonic() > end,
                   figures)
    os.write(stop_write, b"x")
    held = json.loads(read_line(report) or "{}")
    os.waitpid(pid, 0)
    print(json.dumps(dict(summary(figures), stalled=clients, **held)))


def process_sizes(pid):
    """The resident and the virtual size of process PID, in bytes."""
    sizes = {}
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmSize"):
                sizes[name] = int(value.split()[0]) * 1024
    return sizes["VmRSS"], sizes["VmSize"]


def bodies(port, password, clients, size, server):
    """CLIENTS announced bodies of SIZE bytes, half of them sent but for one
    byte; prints the server's rise in resident and virtual size."""
    stop_read, stop_write = os.pipe()

    def child(report):
        os.close(stop_write)
        raise_file_limit(clients)
        socks = open_raw(port, clients)
        head = (f"POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                f"Content-Length: {size}\r\n\r\n").encode()
        whole = head + b"x" * (size - 1)
        payloads = [whole if index % 2 == 0 else head for index in range(clients)]
        deadline = time.monotonic() + 60
        counts = push(socks, payloads, lambda: time.monotonic() > deadline, stop_when_answered=True)
        os.write(report, json.dumps(counts).encode() + b"\n")
        os.read(stop_read, 1)
        for sock in socks:
            sock.close()

    rss, vm = process_sizes(server)
    base = {"rss": rss, "vm": vm}
    peak = dict(base)
    pid, report = in_child(child)
    os.close(stop_read)
    import selectors
    waiting = selectors.DefaultSelector()
    waiting.register(report, selectors.EVENT_READ)
    while not waiting.select(timeout=0.05):
        rss, vm = process_sizes(server)
        peak = {"rss": max(peak["rss"], rss), "vm": max(peak["vm"], vm)}
    counts = json.loads(read_line(report) or "{}")
    # The bodies held: a while for the server to take what was sent, and
    # the client with the password meanwhile.
    started = time.monotonic()
    response, opened = Client(port, password).call("/exceptions", {"action": {"name": "peeklast"}})
    elapsed = time.monotonic() - started
    expect("the client with the password while the bodies are held", response, 200, "OK")
    if elapsed > 1.0:
        complain(f"the client with the password waited {elapsed:.3f} s")
    until = time.monotonic() + 1.0
    while time.monotonic() < until:
        rss, vm = process_sizes(server)
        peak = {"rss": max(peak["rss"], rss), "vm": max(peak["vm"], vm)}
        time.sleep(0.05)
    os.write(stop_write, b"x")
    os.waitpid(pid, 0)
    mb = 1024 * 1024
    print(json.dumps(dict(counts, clients=clients, size=size, rss_rise_mb=round((peak["rss"] - base["rss"]) / mb, 1),
                          vm_rise_mb=round((peak["vm"] - base["vm"]) / mb, 1), base_rss_mb=round(base["rss"] / mb, 1))))


def unread(port, password, count, seconds):
    """COUNT pipelined sealed requests to a long unknown path (each answered
    with a dump of several hundred kilobytes) on one connection that reads
    nothing; held open for SECONDS."""
    path = "/" + "a" * 60000
    requests = b""
    for _ in range(count):
        body = seal(password, {"action": {}, "ReplyCode": new_reply_code()}).encode()
        requests += (f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                     f"Content-Length: {len(body)}\r\n\r\n").encode() + body
    sock = open_raw(port, 1, receive_window=1024, segment=88)[0]
    end = time.monotonic() + seconds
    counts = push([sock], [requests], lambda: time.monotonic() > end)
    while time.monotonic() < end:
        time.sleep(0.1)
    sock.close()
    print(json.dumps(counts))


def flood(port, password, threads, seconds):
    """THREADS threads of forged requests for SECONDS while the client with
    the password sends a request every 0.2 s; prints the figures."""
    def child(report):
        sent = [0]
        stop = threading.Event()

        def sender():
            client = Client(port, password)
            while not stop.is_set():
                forged = json.dumps({"Code": b64(os.urandom(8)), "RequestData": b64(os.urandom(64))})
                try:
                    client.raw("POST", "/commands", forged)
                except (http.client.HTTPException, OSError):
                    client = Client(port, password)
                with lock:
                    sent[0] += 1

        senders = [threading.Thread(target=sender, daemon=True) for _ in range(threads)]
        for thread in senders:
            thread.start()
        os.write(report, b"ready\n")
        time.sleep(seconds)
        stop.set()
        with lock:
            answered = sent[0]
        os.write(report, json.dumps({"answered": answered}).encode() + b"\n")

    pid, report = in_child(child)
    if read_line(report) != "ready":
        complain("the flood did not start")
    # The flood under way.
    time.sleep(0.5)
    figures = {"latencies": [], "statuses": {}}
    end = time.monotonic() + seconds - 1.0
    timed_requests(port, password, "/exceptions", {"action": {"name": "peeklast"}}, lambda: time.monotonic() > end,
                   figures)
    result = json.loads(read_line(report) or "{}")
    os.waitpid(pid, 0)
    print(json.dumps(dict(summary(figures), threads=threads, **result)))


def forged_envelope(size):
    """A body in the form of a sealed request that opens under no password."""
    data = os.urandom(max(8, (size * 3 // 4) // 8 * 8))
    return json.dumps({"Code": b64(os.urandom(8)), "RequestData": b64(data)}).encode()


def envelopes(port, password, processes, seconds, size, road, who, limit):
    """PROCESSES processes send envelopes that never open on new connections
    while the client with the password sends a request every 0.2 s."""
    def child(report):
        if who == "other":
            as_another_user()
        raise_file_limit(1024)
        body = forged_envelope(size)
        head = (f"POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                f"Content-Length: {len(body)}\r\n\r\n").encode()
        request = head + body
        kept = []
        sent = 0
        os.write(report, b"ready\n")
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            try:
                sock.connect(("127.0.0.1", port))
                sock.sendall(request)
                sent += 1
            except OSError:
                sock.close()
                continue
            if road == "close":
                sock.close()
                continue
            if road == "reset" or len(kept) >= 200:
                victim = sock if road == "reset" else kept.pop(0)
                victim.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
                victim.close()
            if road == "keep":
                kept.append(sock)
        os.write(report, json.dumps({"sent": sent}).encode() + b"\n")

    children = [in_child(child) for _ in range(processes)]
    for pid, report in children:
        if read_line(report) != "ready":
            complain("a flooding process did not start")
    time.sleep(0.5)
    figures = {"latencies": [], "statuses": {}}
    end = time.monotonic() + seconds - 1.0
    timed_requests(port, password, "/exceptions", {"action": {"name": "peeklast"}}, lambda: time.monotonic() > end,
                   figures, limit)
    sent = 0
    for pid, report in children:
        sent += json.loads(read_line(report) or "{}").get("sent", 0)
        os.waitpid(pid, 0)
    slow = sum(1 for latency in figures["latencies"] if latency > 1.0)
    print(json.dumps(dict(summary(figures), over_1s=slow, processes=processes, size=size, road=road, who=who,
                          sent=sent)))


def main():
    mode, port, password = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if mode == "road":
        road(port, password)
    elif mode == "crash":
        crash(port, password)
    elif mode == "authentication":
        authentication(port, password, sys.argv[4], sys.argv[5])
    elif mode == "load":
        load(port, password, int(sys.argv[4]), int(sys.argv[5]))
    elif mode == "phases":
        phases(port, password)
    elif mode == "room":
        room(port, password, int(sys.argv[4]))
    elif mode == "halfopen":
        halfopen(port, password, int(sys.argv[4]), float(sys.argv[5]), sys.argv[6])
    elif mode == "refusals":
        refusals(port, password, int(sys.argv[4]), int(sys.argv[5]))
    elif mode == "foreign":
        foreign(port, password, sys.argv[4], sys.argv[5])
    elif mode == "stalled":
        stalled(port, password, int(sys.argv[4]), float(sys.argv[5]))
    elif mode == "bodies":
        bodies(port, password, int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]))
    elif mode == "unread":
        unread(port, password, int(sys.argv[4]), float(sys.argv[5]))
    elif mode == "flood":
        flood(port, password, int(sys.argv[4]), float(sys.argv[5]))
    elif mode == "envelopes":
        envelopes(port, password, int(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6]), sys.argv[7], sys.argv[8],
                  float(sys.argv[9]) if len(sys.argv) > 9 else 1.0)
    elif mode == "send":
        send(port, password, sys.argv[4], sys.argv[5], sys.argv[6])
    elif mode == "replay":
        replay(port, sys.argv[4], sys.argv[5])
    elif mode == "timeouts":
        timeouts(port, password, int(sys.argv[4]), int(sys.argv[5]))
    for complaint in complaints[:50]:
        print(complaint, file=sys.stderr)
    return 1 if complaints else 0


if __name__ == "__main__":
    sys.exit(main())
